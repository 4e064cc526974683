#include "install/keyvalues.h"

#include "os/regularfile.h"

#include <QFile>
#include <QStringList>

#include <cstring>

namespace {

struct Token
{
    enum Kind
    {
        End,
        Text,
        Open,
        Close,
        Condition,
        Error
    } kind = End;
    QByteArray text;
    int line = 1;
};

class Tokenizer
{
public:
    explicit Tokenizer(const QByteArray &text) : bytes(text) {}

    Token next()
    {
        skipBlanksAndComments();
        Token token;
        token.line = line;
        if (position >= bytes.size())
            return token;
        const char c = bytes.at(position);
        if (c == '{' || c == '}') {
            ++position;
            token.kind = c == '{' ? Token::Open : Token::Close;
            return token;
        }
        if (c == '"')
            return quoted(token);
        if (c == '[')
            return condition(token);
        token.kind = Token::Text;
        while (position < bytes.size() && !endsUnquoted(bytes.at(position)))
            token.text += bytes.at(position++);
        return token;
    }

    int currentLine() const { return line; }

private:
    static bool endsUnquoted(char c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '"' || c == '{' ||
               c == '}' || c == '[';
    }

    void skipBlanksAndComments()
    {
        while (position < bytes.size()) {
            const char c = bytes.at(position);
            if (c == '\n') {
                ++line;
                ++position;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\0') {
                ++position;
            } else if (c == '/' && position + 1 < bytes.size() && bytes.at(position + 1) == '/') {
                while (position < bytes.size() && bytes.at(position) != '\n')
                    ++position;
            } else {
                return;
            }
        }
    }

    Token quoted(Token token)
    {
        ++position;
        while (position < bytes.size()) {
            const char c = bytes.at(position++);
            if (c == '"') {
                token.kind = Token::Text;
                return token;
            }
            if (c == '\n')
                ++line;
            if (c == '\\' && position < bytes.size()) {
                const char escaped = bytes.at(position);
                const char *known = "\\\"nt";
                if (std::strchr(known, escaped) != nullptr && escaped != '\0') {
                    ++position;
                    token.text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
                    continue;
                }
            }
            token.text += c;
        }
        token.kind = Token::Error;
        token.text = "unclosed quote";
        return token;
    }

    Token condition(Token token)
    {
        // Up to its ']' on the same line, and no further: a file of one long line holds many
        // conditionals, and looking past each to the line's end would read it again each time.
        qsizetype end = position + 1;
        while (end < bytes.size() && bytes.at(end) != ']' && bytes.at(end) != '\n')
            ++end;
        if (end >= bytes.size() || bytes.at(end) != ']') {
            token.kind = Token::Error;
            token.text = "unclosed conditional";
            return token;
        }
        token.kind = Token::Condition;
        token.text = bytes.mid(position + 1, end - position - 1);
        position = end + 1;
        return token;
    }

    QByteArray bytes;
    qsizetype position = 0;
    int line = 1;
};

// A conditional such as "$WIN32", "!$X360" or "$LINUX || $OSX", evaluated for Linux.
bool conditionHolds(const QByteArray &condition)
{
    const QString text = QString::fromUtf8(condition).simplified().remove(QLatin1Char(' '));
    const QStringList alternatives = text.split(QStringLiteral("||"));
    for (const QString &alternative : alternatives) {
        bool all = true;
        for (QString term : alternative.split(QStringLiteral("&&"))) {
            const bool negated = term.startsWith(QLatin1Char('!'));
            if (negated)
                term.remove(0, 1);
            const QString name = term.toUpper();
            const bool holds = name == QLatin1String("$LINUX") || name == QLatin1String("$POSIX");
            all = all && (holds != negated);
        }
        if (all)
            return true;
    }
    return false;
}

class Parser
{
public:
    Parser(const QByteArray &text, const QString &filePath) : tokens(text), path(filePath) {}

    KvDocument run()
    {
        KvDocument document;
        document.root.isBlock = true;
        lookahead = tokens.next();
        if (!readPairs(document.root, 0)) {
            document.root = KvNode();
            document.root.isBlock = true;
            document.error = error;
        }
        return document;
    }

private:
    Token take()
    {
        Token token = lookahead;
        lookahead = tokens.next();
        return token;
    }

    bool fail(int line, const QString &what)
    {
        error = path + QLatin1Char(':') + QString::number(line) + QStringLiteral(": ") + what;
        return false;
    }

    bool failOn(const Token &token, const QString &what)
    {
        if (token.kind == Token::Error)
            return fail(token.line, QString::fromUtf8(token.text));
        return fail(token.line, what);
    }

    // Pairs up to the end of the text (depth 0) or the closing brace of the block.
    bool readPairs(KvNode &block, int depth)
    {
        for (;;) {
            const Token key = take();
            if (key.kind == Token::End)
                return depth == 0 ? true : fail(key.line, QStringLiteral("unclosed block"));
            if (key.kind == Token::Close) {
                if (depth == 0)
                    return fail(key.line, QStringLiteral("unexpected }"));
                return true;
            }
            if (key.kind != Token::Text)
                return failOn(key, QStringLiteral("expected a key"));
            if (++pairs > MaxKvPairs)
                return fail(key.line, tooManyPairsText());
            KvNode node;
            node.key = QString::fromUtf8(key.text);
            bool keep = true;
            if (lookahead.kind == Token::Condition)
                keep = conditionHolds(take().text);
            const Token value = take();
            if (value.kind == Token::Open) {
                if (depth + 1 >= MaxKvDepth)
                    return fail(value.line, QStringLiteral("blocks nested too deep"));
                node.isBlock = true;
                if (!readPairs(node, depth + 1))
                    return false;
            } else if (value.kind == Token::Text) {
                node.value = QString::fromUtf8(value.text);
            } else {
                return failOn(value, QStringLiteral("key \"") + node.key +
                                         QStringLiteral("\" has no value"));
            }
            if (lookahead.kind == Token::Condition)
                keep = keep && conditionHolds(take().text);
            if (keep)
                block.children << node;
        }
    }

    Tokenizer tokens;
    QString path;
    Token lookahead;
    QString error;
    qsizetype pairs = 0;
};

} // namespace

const KvNode *KvNode::child(const QString &name) const
{
    for (const KvNode &node : children) {
        if (node.key.compare(name, Qt::CaseInsensitive) == 0)
            return &node;
    }
    return nullptr;
}

const KvNode *KvNode::find(const QStringList &path) const
{
    const KvNode *node = this;
    for (const QString &name : path) {
        node = node->child(name);
        if (node == nullptr)
            return nullptr;
    }
    return node;
}

QString KvNode::text(const QString &name) const
{
    const KvNode *node = child(name);
    return node != nullptr && !node->isBlock ? node->value : QString();
}

QString tooManyPairsText()
{
    return QStringLiteral("more than %1 pairs, more than any Steam writes; not read further")
        .arg(MaxKvPairs);
}

KvDocument readKeyValues(const QByteArray &text, const QString &path)
{
    return Parser(text, path).run();
}

KvDocument readKeyValuesFileWith(const QString &path,
                                 KvDocument (*parse)(const QByteArray &, const QString &))
{
    QString error;
    const QByteArray bytes = regularfile::read(path, regularfile::MostLauncherFileBytes, &error);
    if (!error.isEmpty()) {
        KvDocument document;
        document.root.isBlock = true;
        document.error = error;
        return document;
    }
    return parse(bytes, path);
}

KvDocument readKeyValuesFile(const QString &path)
{
    return readKeyValuesFileWith(path, readKeyValues);
}
