#pragma once

// The launchers' YAML files (Lutris's games and runners, Bottles' bottles), read as regular
// files of a bounded size.
#include <QString>

#include <yaml-cpp/yaml.h>

struct YamlFile
{
    YAML::Node node;
    QString error; // "<path>:<line>: <what>"
};

YamlFile readYaml(const QString &path);
