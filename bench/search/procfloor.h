#pragma once

// The least a search of the process table by executable can do: list /proc and read each
// process's executable link, nothing else. Returns the number of links read.
int readEveryExecutableLink();

// The same, and each process's name file read as well.
int readEveryExecutableLinkAndName();
