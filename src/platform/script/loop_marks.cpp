#include "platform/script/loop_marks.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

namespace kesta {
namespace {

bool startsName(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'$' || c.unicode() > 0x7F;
}

bool continuesName(QChar c)
{
    return startsName(c) || c.isDigit();
}

/// After these words a slash begins a regular expression, as it does after most punctuation.
bool leadsToExpression(const QString& word)
{
    static const QStringList words{"return", "typeof", "instanceof", "in", "of",   "new",   "delete",
                                   "void",   "throw",  "case",       "do", "else", "yield", "await"};
    return words.contains(word);
}

class LoopMarker {
public:
    LoopMarker(const QString& program, const QString& mark) : text_(program), mark_(mark) {}

    /// False if the program could not be followed to its end.
    bool mark()
    {
        while (at_ < text_.size()) {
            const QChar c = text_[at_];
            if (c == u'\n') {
                ++line_;
                ++at_;
            } else if (c.isSpace()) {
                ++at_;
            } else if (text_.mid(at_, 2) == u"//") {
                while (at_ < text_.size() && text_[at_] != u'\n')
                    ++at_;
            } else if (text_.mid(at_, 2) == u"/*") {
                const qsizetype end = text_.indexOf(u"*/", at_ + 2);
                if (end < 0)
                    return false;
                line_ += int(QStringView(text_).sliced(at_, end - at_).count(u'\n'));
                at_ = end + 2;
            } else if (c == u'"' || c == u'\'') {
                bodyLine_ = 0;
                if (!skipQuoted(c))
                    return false;
                token(Token::Value);
            } else if (c == u'`') {
                bodyLine_ = 0;
                ++at_;
                if (!skipTemplate())
                    return false;
            } else if (c == u'/' && expressionMayStart_) {
                bodyLine_ = 0;
                if (!skipExpression())
                    return false;
                token(Token::Value);
            } else if (startsName(c)) {
                bodyLine_ = 0;
                const qsizetype first = at_;
                while (at_ < text_.size() && continuesName(text_[at_]))
                    ++at_;
                word(text_.sliced(first, at_ - first));
            } else if (c.isDigit()) {
                bodyLine_ = 0;
                while (at_ < text_.size() && (continuesName(text_[at_]) || text_[at_] == u'.'))
                    ++at_;
                token(Token::Value);
            } else if (!punctuation(c)) {
                return false;
            }
        }
        return open_.empty() && !loopLine_;
    }

    QString marked() const
    {
        QString result = text_;
        for (auto place = inserts_.rbegin(); place != inserts_.rend(); ++place)
            result.insert(place->first, place->second);
        return result;
    }

private:
    enum class Token { Value, Word, Dot, Other };
    enum class Kind { Paren, Bracket, Brace, Template, While, For };
    struct Open {
        Kind kind;
        qsizetype at;
        int line = 0;
        std::vector<qsizetype> semicolons;
    };

    void token(Token kind, const QString& word = {})
    {
        last_ = kind;
        expressionMayStart_ = kind == Token::Other || (kind == Token::Word && leadsToExpression(word));
    }

    void insert(qsizetype at, const QString& text) { inserts_[at] += text; }
    QString markOf(int line) const { return QString("%1(%2)").arg(mark_).arg(line); }

    void word(const QString& word)
    {
        const bool loop = (word == u"while" || word == u"for") && last_ != Token::Dot;
        if (!(word == u"await" && loopLine_)) {
            loopLine_ = loop ? line_ : 0;
            loopKind_ = word == u"while" ? Kind::While : Kind::For;
        }
        token(Token::Word, word);
        expressionMayStart_ = expressionMayStart_ || loop;
    }

    bool punctuation(QChar c)
    {
        const int loopLine = std::exchange(loopLine_, 0);
        const qsizetype at = at_++;
        const auto closes = [&](std::initializer_list<Kind> kinds) {
            if (open_.empty() || std::ranges::find(kinds, open_.back().kind) == kinds.end())
                return false;
            const Open opened = open_.back();
            open_.pop_back();
            if (opened.kind == Kind::While) {
                insert(opened.at + 1, markOf(opened.line) + " && (");
                insert(at, ")");
            } else if (opened.kind == Kind::For && opened.semicolons.size() == 2) {
                const qsizetype first = opened.semicolons[0] + 1, second = opened.semicolons[1];
                const bool blank = QStringView(text_).sliced(first, second - first).trimmed().isEmpty();
                insert(first, markOf(opened.line) + (blank ? "" : " && ("));
                if (!blank)
                    insert(second, ")");
            } else if (opened.kind == Kind::For) {
                bodyLine_ = opened.line;
            }
            return true;
        };
        const int bodyLine = std::exchange(bodyLine_, 0);
        switch (c.unicode()) {
        case u'(':
            open_.push_back({loopLine ? loopKind_ : Kind::Paren, at, loopLine});
            break;
        case u'[':
            open_.push_back({Kind::Bracket, at});
            break;
        case u'{':
            if (bodyLine)
                insert(at + 1, markOf(bodyLine) + ";");
            open_.push_back({Kind::Brace, at});
            break;
        case u')':
            if (!closes({Kind::Paren, Kind::While, Kind::For}))
                return false;
            token(Token::Value);
            return true;
        case u']':
            if (!closes({Kind::Bracket}))
                return false;
            token(Token::Value);
            return true;
        case u'}':
            if (!open_.empty() && open_.back().kind == Kind::Template) {
                open_.pop_back();
                return skipTemplate();
            }
            if (!closes({Kind::Brace}))
                return false;
            break;
        case u';':
            if (!open_.empty() && open_.back().kind == Kind::For)
                open_.back().semicolons.push_back(at);
            break;
        case u'.':
            if (at_ < text_.size() && text_[at_].isDigit())
                return true;
            token(Token::Dot);
            return true;
        default:
            break;
        }
        token(Token::Other);
        return true;
    }

    bool skipQuoted(QChar quote)
    {
        for (++at_; at_ < text_.size() && text_[at_] != quote; ++at_) {
            if (text_[at_] == u'\n')
                return false;
            if (text_[at_] == u'\\' && ++at_ < text_.size() && text_[at_] == u'\n')
                ++line_;
        }
        return at_++ < text_.size();
    }

    /// From within a template to its end, or to the expression in it that comes next.
    bool skipTemplate()
    {
        for (; at_ < text_.size(); ++at_) {
            const QChar c = text_[at_];
            if (c == u'\n')
                ++line_;
            else if (c == u'\\')
                line_ += ++at_ < text_.size() && text_[at_] == u'\n';
            else if (c == u'`')
                break;
            else if (c == u'$' && at_ + 1 < text_.size() && text_[at_ + 1] == u'{') {
                at_ += 2;
                open_.push_back({Kind::Template, at_});
                token(Token::Other);
                return true;
            }
        }
        if (at_++ >= text_.size())
            return false;
        token(Token::Value);
        return true;
    }

    bool skipExpression()
    {
        bool inClass = false;
        for (++at_; at_ < text_.size(); ++at_) {
            const QChar c = text_[at_];
            if (c == u'\n')
                return false;
            if (c == u'\\')
                ++at_;
            else if (c == u'[')
                inClass = true;
            else if (c == u']')
                inClass = false;
            else if (c == u'/' && !inClass)
                break;
        }
        if (at_++ >= text_.size())
            return false;
        while (at_ < text_.size() && continuesName(text_[at_]))
            ++at_;
        return true;
    }

    const QString& text_;
    const QString& mark_;
    qsizetype at_ = 0;
    int line_ = 1;
    Token last_ = Token::Other;
    bool expressionMayStart_ = true;
    int loopLine_ = 0;
    Kind loopKind_ = Kind::Paren;
    int bodyLine_ = 0;
    std::vector<Open> open_;
    std::map<qsizetype, QString> inserts_;
};

} // namespace

QString withLoopMarks(const QString& program, const QString& mark)
{
    LoopMarker marker(program, mark);
    return marker.mark() ? marker.marked() : program;
}

} // namespace kesta
