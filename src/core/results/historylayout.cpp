/*
 * Matches records to a file's header by column name, so that a file with other columns can still
 * be appended to. mergedHeader settles the columns, widened brings the old records to that width,
 * and fieldsInOrder arranges each new one.
 */
#include "results/historylayout.h"

#include "results/csvfields.h"

namespace historylayout {

QStringList mergedHeader(const QStringList &fileHeader, const QStringList &header)
{
    QStringList merged = fileHeader;
    for (const QString &name : header) {
        if (!merged.contains(name))
            merged << name;
    }
    return merged;
}

QStringList fieldsInOrder(const QStringList &target, const QStringList &header,
                          const QStringList &fields)
{
    if (target == header)
        return fields;
    QStringList ordered;
    ordered.reserve(target.size());
    for (const QString &name : target) {
        const qsizetype at = header.indexOf(name);
        ordered << (at < 0 ? QString() : fields.value(at));
    }
    return ordered;
}

QByteArray widened(const HistoryTable &table, const QStringList &header)
{
    QByteArray text = csv::record(header).toUtf8();
    text.reserve(table.completeLength() + table.size() * (header.size() + 2));
    for (qsizetype record = 0; record < table.size(); ++record) {
        text += table.rawRecord(record);
        // Added columns stand at the end, so trailing commas are enough: "a,b,c" under five
        // columns becomes "a,b,c,,". A record with enough fields stays as it is.
        const qsizetype missing = header.size() - table.fieldCount(record);
        if (missing > 0)
            text += QByteArray(missing, ',');
        text += "\r\n";
    }
    return text;
}

} // namespace historylayout
