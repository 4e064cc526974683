#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Steam's text files (libraryfolders.vdf, config.vdf, app manifests, compatibilitytool.vdf)
// are KeyValues: pairs of a key and either a text value or a block of further pairs. Keys are
// compared without regard to letter case and may repeat.
struct KvNode
{
    QString key;
    QString value; // a text value; empty for a block
    bool isBlock = false;
    QList<KvNode> children; // a block's pairs, in the file's order

    // The first pair named key, or nullptr.
    const KvNode *child(const QString &name) const;
    // The pair at the end of a path of keys, or nullptr.
    const KvNode *find(const QStringList &path) const;
    // The text value of the pair named key; empty when there is none or it is a block.
    QString text(const QString &name) const;
};

struct KvDocument
{
    KvNode root;   // a block holding the file's top-level pairs
    QString error; // "<path>:<line>: <what>" when the text could not be read; then root is empty
};

// Reads KeyValues text: quoted and unquoted tokens, { }, the escapes \\ \" \n \t in quoted
// tokens, // comments, and a trailing conditional such as [$WIN32] on a value or a block,
// which keeps the pair only when it holds on Linux. Never throws; nesting deeper than
// MaxKvDepth, more than MaxKvPairs pairs, an unclosed quote or block and a key without a value
// are errors. path is used
// only in the error text.
KvDocument readKeyValues(const QByteArray &text, const QString &path);
KvDocument readKeyValuesFile(const QString &path);

// A launcher's file read as a regular file of a bounded size, then parsed by parse; a file
// that cannot be read is an error naming its path, with no pairs.
KvDocument readKeyValuesFileWith(const QString &path,
                                 KvDocument (*parse)(const QByteArray &, const QString &));

constexpr int MaxKvDepth = 64;

// The most pairs a file may hold, blocks counted: far beyond what Steam writes (a large
// config.vdf holds tens of thousands), yet each pair costs memory, so a file of millions of
// tiny pairs under the size cap is an error rather than gigabytes of memory.
constexpr qsizetype MaxKvPairs = 1000000;

// The error text for a file of more pairs than that.
QString tooManyPairsText();
