// Steam's KeyValues text: the forms Steam writes and what a damaged file does.
#include "install/binarykeyvalues.h"
#include "install/keyvalues.h"
#include "testenvironment.h"

class TestKeyValues : public QObject
{
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void errors_data();
    void errors();
    void keysIgnoreCaseAndKeepDuplicates();
    void deepNestingIsAnErrorNotACrash();
    void manyTinyPairsAreBounded_data();
    void manyTinyPairsAreBounded();
};

namespace {

// The tree in one line: key=value, key{...}, pairs joined by ';'.
QString flat(const KvNode &node)
{
    QStringList parts;
    for (const KvNode &child : node.children) {
        parts << (child.isBlock
                      ? QString(child.key + QLatin1Char('{') + flat(child) + QLatin1Char('}'))
                      : QString(child.key + QLatin1Char('=') + child.value));
    }
    return parts.join(QLatin1Char(';'));
}

} // namespace

void TestKeyValues::reads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("tree");
    QTest::newRow("quoted") << QByteArray("\"a\" \"1\"\n\"b\"\t\"two words\"") << "a=1;b=two words";
    QTest::newRow("unquoted") << QByteArray("a 1\nb{c d}") << "a=1;b{c=d}";
    QTest::newRow("block") << QByteArray("\"AppState\"\n{\n\t\"appid\"\t\"17300\"\n}\n")
                           << "AppState{appid=17300}";
    QTest::newRow("escapes") << QByteArray(R"("p" "C:\\Games\\\"x\"\n\t")")
                             << QStringLiteral("p=C:\\Games\\\"x\"\n\t");
    QTest::newRow("unknown escape kept") << QByteArray(R"("p" "a\qb")") << "p=a\\qb";
    QTest::newRow("comments") << QByteArray("// head\n\"a\" \"1\" // tail\n// end") << "a=1";
    QTest::newRow("slash in value") << QByteArray("a /usr/lib") << "a=/usr/lib";
    QTest::newRow("empty value") << QByteArray("\"label\" \"\"") << "label=";
    QTest::newRow("condition kept on Linux")
        << QByteArray("a 1 [$LINUX]\nb 2 [!$WIN32]") << "a=1;b=2";
    QTest::newRow("condition dropped on Linux")
        << QByteArray("a 1 [$WIN32]\nb{c d} [$OSX]\ne 3 [$WIN32||$POSIX]") << "e=3";
    QTest::newRow("condition after a key") << QByteArray("b [$WIN32] { c d }\ne f") << "e=f";
    QTest::newRow("empty text") << QByteArray() << QString();
    QTest::newRow("blank lines and CRLF")
        << QByteArray("\r\n\"a\"\r\n{\r\n\"b\" \"c\"\r\n}\r\n") << "a{b=c}";
}

void TestKeyValues::reads()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, tree);
    const KvDocument document = readKeyValues(text, QStringLiteral("x.vdf"));
    QCOMPARE(document.error, QString());
    QCOMPARE(flat(document.root), tree);
}

void TestKeyValues::errors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("truncated block")
        << QByteArray("\"a\"\n{\n\"b\" \"c\"\n") << "/s/x.vdf:4: unclosed block";
    QTest::newRow("unclosed quote") << QByteArray("\"a\" \"b\n\nc") << "/s/x.vdf:1: unclosed quote";
    QTest::newRow("key without value")
        << QByteArray("a 1\nb") << "/s/x.vdf:2: key \"b\" has no value";
    QTest::newRow("stray brace") << QByteArray("a 1\n}\n") << "/s/x.vdf:2: unexpected }";
    QTest::newRow("block as a key") << QByteArray("{ a b }") << "/s/x.vdf:1: expected a key";
    QTest::newRow("unclosed conditional")
        << QByteArray("a 1 [$WIN32\nb 2") << "/s/x.vdf:1: unclosed conditional";
}

void TestKeyValues::errors()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const KvDocument document = readKeyValues(text, QStringLiteral("/s/x.vdf"));
    QCOMPARE(document.error, error);
    QVERIFY(document.root.children.isEmpty());
}

void TestKeyValues::keysIgnoreCaseAndKeepDuplicates()
{
    const KvDocument document = readKeyValues(
        "\"LibraryFolders\" { \"1\" \"/a\" \"1\" \"/b\" \"Sub\" { \"PATH\" \"/c\" } }", "x");
    const KvNode *top = document.root.child(QStringLiteral("libraryfolders"));
    QVERIFY(top != nullptr);
    QCOMPARE(top->children.size(), 3);
    QCOMPARE(top->text(QStringLiteral("1")), QStringLiteral("/a"));
    QCOMPARE(top->children.at(1).value, QStringLiteral("/b"));
    QCOMPARE(document.root.find({"LIBRARYFOLDERS", "sub", "path"})->value, QStringLiteral("/c"));
    QCOMPARE(top->text(QStringLiteral("sub")), QString()); // a block has no text
    QVERIFY(document.root.find({"libraryfolders", "none"}) == nullptr);
}

void TestKeyValues::deepNestingIsAnErrorNotACrash()
{
    QByteArray text;
    for (int i = 0; i < 100000; ++i)
        text += "a {";
    const KvDocument document = readKeyValues(text, QStringLiteral("deep.vdf"));
    QCOMPARE(document.error, QStringLiteral("deep.vdf:1: blocks nested too deep"));

    QByteArray fits;
    for (int i = 0; i + 1 < MaxKvDepth; ++i)
        fits += "a {";
    fits += QByteArray(MaxKvDepth - 1, '}');
    QCOMPARE(readKeyValues(fits, QStringLiteral("x")).error, QString());
}

// A file of millions of tiny pairs under the size cap would take gigabytes as a tree: past
// MaxKvPairs (blocks counted) it is an error that says so, in text and in binary alike.
void TestKeyValues::manyTinyPairsAreBounded_data()
{
    QTest::addColumn<bool>("binary");
    QTest::addColumn<qsizetype>("pairs"); // in one block, which is a pair too
    QTest::addColumn<QString>("error");
    const QString tooMany = tooManyPairsText();
    QTest::newRow("text, at the bound") << false << MaxKvPairs - 1 << QString();
    QTest::newRow("text, one more")
        << false << MaxKvPairs << "f.vdf:" + QString::number(2 + MaxKvPairs) + ": " + tooMany;
    QTest::newRow("binary, at the bound") << true << MaxKvPairs - 1 << QString();
    QTest::newRow("binary, one more")
        << true << MaxKvPairs
        << "f.vdf: byte " + QString::number(11 + 5 * (MaxKvPairs - 1)) + ": " + tooMany;
}

void TestKeyValues::manyTinyPairsAreBounded()
{
    QFETCH(bool, binary);
    QFETCH(qsizetype, pairs);
    QFETCH(QString, error);
    QByteArray bytes;
    if (binary) {
        // shortcuts.vdf's shape: a block "shortcuts", then text pairs "a" "b".
        bytes = QByteArray("\0shortcuts\0", 11) +
                QByteArray("\x01"
                           "a\0b\0",
                           5)
                    .repeated(pairs) +
                QByteArray("\x08\x08");
    } else {
        bytes = "\"InstallConfigStore\"\n{\n" + QByteArray("a b\n").repeated(pairs) + "}\n";
    }
    const KvDocument document = binary ? readBinaryKeyValues(bytes, QStringLiteral("f.vdf"))
                                       : readKeyValues(bytes, QStringLiteral("f.vdf"));
    QCOMPARE(document.error, error);
    QCOMPARE(document.root.children.isEmpty(), !error.isEmpty());
}

QUILLMARK_TEST_MAIN(TestKeyValues)
#include "test_keyvalues.moc"
