/*
 * Compiles formula texts into trees of nodes and evaluates them against an environment that
 * supplies the names. A call to getFormulaVal or getFormulaStr fetches the compiled formula
 * through the cache, which runs Parser on a miss; Evaluator then recurses from the root node.
 * Parse faults travel as ParseFail inside Parser, leave compile as an Error result and become a
 * FormulaError in evaluateOne; evaluation faults are FormulaErrors naming the formula and column.
 * The cache choice and the nesting counters sit in one process-wide EvalState used without a lock.
 * The rest builds the math library and rewrites pipelines into nested calls.
 */
#include "utils/foo/eval.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <optional>

#include "base/number.h"
#include "base/script_object.h"
#include "base/text.h"

namespace streval {

namespace {

// The order matters: Evaluator::number takes everything from Neg to Pow except Len as arithmetic,
// so a new operator put inside that run would be sent to arithmetic().
enum class Op : uint8_t {
    Const,
    Name,
    Member,
    Index,
    Call,
    Method,
    Not,
    Neg,
    Len,
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    Pow,
    Concat,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    And,
    Or,
};

// Evaluations that re-enter the evaluator (an Env function evaluating another formula) share
// one budget, so a formula that ends up evaluating itself fails instead of overflowing.
constexpr int kMaxNesting = 64;
// Limits the summed heights of all formulas being evaluated, which tracks the C++ stack in use
// better than their number. With formulas of height 20, fifty nested ones reach 1000 and the next
// is refused, before the count of 64 is reached.
constexpr int kMaxActiveDepth = 1000;
// The evaluator's process state: the installed cache (none: the process-wide one) and the
// nesting budget in use. resetFormulaState() puts all of it back.
struct EvalState {
    // Borrowed, not owned: whoever installs a cache keeps it alive until another one or null is
    // installed.
    FormulaCache* installed = nullptr;
    FormulaCache processCache;
    int nesting = 0;
    int activeDepth = 0;
};

// A function-local static is built on first use, so code running during static initialisation can
// already evaluate formulas.
EvalState& evalState() {
    static EvalState state;
    return state;
}

constexpr auto isSpace = isAsciiSpace;
constexpr auto isDigit = isAsciiDigit;
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isNameChar(char c) {
    return isNameStart(c) || isDigit(c);
}

// Scans a number token at s[i] (decimal with optional fraction and exponent, or hexadecimal
// after 0x) and advances i past it; nothing when the token is malformed.
std::optional<double> scanNumber(std::string_view s, size_t& i) {
    size_t start = i, n = s.size();
    // The prefix has to be tested first: read as decimal, "0x1F" would stop after the 0 and be
    // rejected because of the x. Here it gives 31.
    if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        i += 2;
        size_t digits = i;
        while (i < n && isHexDigit(s[i]))
            ++i;
        // A bare "0x" is malformed.
        if (i == digits) return std::nullopt;
    } else {
        size_t digits = 0;
        while (i < n && isDigit(s[i]))
            ++i, ++digits;
        // A dot followed by another dot is the join operator, not a fraction.
        if (i < n && s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')) {
            ++i;
            while (i < n && isDigit(s[i]))
                ++i, ++digits;
        }
        // Digits on both sides of the dot are counted together, so "5." and ".5" are numbers while
        // a lone "." is not.
        if (digits == 0) return std::nullopt;
        if (i < n && (s[i] == 'e' || s[i] == 'E')) {
            ++i;
            if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
            size_t exp = i;
            while (i < n && isDigit(s[i]))
                ++i;
            // An exponent needs at least one digit: "2e-3" is accepted, "2e" and "2e+" are
            // malformed.
            if (i == exp) return std::nullopt;
        }
    }
    // "3x", "1.2.3" and "0x1g" are typos, not two tokens.
    if (i < n && (isNameChar(s[i]) || (s[i] == '.' && !(i + 1 < n && s[i + 1] == '.')))) {
        return std::nullopt;
    }
    // strtod reads both forms; the program never changes the C locale.
    std::string token(s.substr(start, i - start));
    return std::strtod(token.c_str(), nullptr);
}

// A text operand of arithmetic: optional surrounding white space, an optional sign, a number.
std::optional<double> textToNumber(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n && isSpace(s[i]))
        ++i;
    bool negative = false;
    // scanNumber takes no sign, so it is consumed here. " -0x10 " gives -16, but "- 5" gives
    // nothing, since white space between sign and digits is not skipped.
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::optional<double> d = scanNumber(s, i);
    if (!d) return std::nullopt;
    while (i < n && isSpace(s[i]))
        ++i;
    // Text after the number makes the whole operand no number: "12 apples" is refused rather than
    // read as 12.
    if (i != n) return std::nullopt;
    return negative ? -*d : *d;
}

// Integer and Real share one name because formulas do not tell them apart. The words appear in the
// fault messages.
const char* kindText(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Nil:
            return "nil";
        case ValueKind::Boolean:
            return "boolean";
        case ValueKind::Integer:
        case ValueKind::Real:
            return "number";
        case ValueKind::String:
            return "string";
        case ValueKind::Table:
            return "table";
        case ValueKind::Object:
            return "object";
        case ValueKind::Function:
            return "function";
    }
    return "value";
}

std::string quoted(std::string_view text) {
    std::string out = "formula \"";
    out.append(text);
    out += '"';
    return out;
}

// pos is a byte offset from 0 and is printed counting from 1, so a multi-byte character takes
// several columns. For the text 1+ the missing operand is at offset 2 and is reported at column 3.
std::string faultText(std::string_view text, size_t pos, std::string_view msg) {
    std::string out = quoted(text);
    out += " at column ";
    out += std::to_string(pos + 1);
    out += ": ";
    out.append(msg);
    return out;
}

}  // namespace

// The whole word has to be one number token, so signs and surrounding blanks give nothing: "5" is
// accepted, "-5" and " 5" are not.
std::optional<double> numberToken(std::string_view word) {
    size_t i = 0;
    std::optional<double> d = scanNumber(word, i);
    if (!d || i != word.size()) return std::nullopt;
    return d;
}

// One operation of a formula. Nodes lie in one vector and refer to each other by index, with -1
// for no operand; operands are added before the node that uses them, so they have smaller indexes.
// The defaults describe a constant nil.
struct Formula::Node {
    Op op = Op::Const;
    uint32_t pos = 0;  // byte offset of the token that names the fault
    int32_t a = -1;
    int32_t b = -1;  // second operand; for calls the first entry in args_
    // Number of entries in args_ from b on; used by calls and method calls, without the method's
    // receiver.
    uint32_t argc = 0;
    // Nodes on the longest way down to a leaf, this one included; a leaf has 1. It is the
    // recursion depth evaluation will need.
    int32_t height = 1;
    bool numeric = false;  // a number constant, also kept in num
    double num = 0;
    Symbol name;
    Value constant;
};

// Defined after Node because nodes_ stores nodes by value, and building or destroying that vector
// needs the complete type.
Formula::Formula() = default;
Formula::~Formula() = default;

// ---- Lexer and parser ----

namespace {

enum class Tok : uint8_t {
    End,
    Number,
    String,
    Name,
    True,
    False,
    Nil,
    And,
    Or,
    Not,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    Caret,
    Hash,
    Concat,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    LParen,
    RParen,
    LBracket,
    RBracket,
    Dot,
    Colon,
    Comma,
};

// The lexer's current token. Only numbers fill number, and only names and quoted texts fill text;
// for the others the kind says it all.
struct Token {
    Tok kind = Tok::End;
    size_t pos = 0;
    double number = 0;
    std::string text;
};

// Thrown by the parser's methods and caught in Parser::run, so it stays an internal way out of the
// recursion.
struct ParseFail {
    size_t pos;
    std::string message;
};

// left is compared with the limit of the running subexpr, and right becomes the limit for the
// operator's right operand. Equal values group left to right; a right below left groups right to
// left.
struct BinaryInfo {
    Op op;
    int left;
    int right;
};

// Lies between multiplication (7) and power (10), so -2^2 is -(2^2) = -4, while -2*3 is (-2)*3 and
// "not a == b" is (not a) == b.
constexpr int kUnaryPriority = 8;

// Larger numbers bind tighter. In 8-3-2 the right operand is parsed with limit 6, which the second
// minus does not exceed, giving (8-3)-2 = 3. In 2^3^2 the limit is 9 and the second ^ has 10,
// giving 2^(3^2) = 512.
std::optional<BinaryInfo> binaryOf(Tok t) {
    switch (t) {
        case Tok::Or:
            return BinaryInfo{Op::Or, 1, 1};
        case Tok::And:
            return BinaryInfo{Op::And, 2, 2};
        case Tok::Lt:
            return BinaryInfo{Op::Lt, 3, 3};
        case Tok::Gt:
            return BinaryInfo{Op::Gt, 3, 3};
        case Tok::Le:
            return BinaryInfo{Op::Le, 3, 3};
        case Tok::Ge:
            return BinaryInfo{Op::Ge, 3, 3};
        case Tok::Eq:
            return BinaryInfo{Op::Eq, 3, 3};
        case Tok::Ne:
            return BinaryInfo{Op::Ne, 3, 3};
        case Tok::Concat:
            return BinaryInfo{Op::Concat, 5, 4};  // right to left
        case Tok::Plus:
            return BinaryInfo{Op::Add, 6, 6};
        case Tok::Minus:
            return BinaryInfo{Op::Sub, 6, 6};
        case Tok::Star:
            return BinaryInfo{Op::Mul, 7, 7};
        case Tok::Slash:
            return BinaryInfo{Op::Div, 7, 7};
        case Tok::Percent:
            return BinaryInfo{Op::Mod, 7, 7};
        case Tok::Caret:
            return BinaryInfo{Op::Pow, 10, 9};  // right to left, tighter than a prefix
        default:
            return std::nullopt;
    }
}

}  // namespace

// Recursive-descent parser with one token of lookahead: tok_ is always the next token not yet
// used, and each grammar method leaves it just behind what it consumed. Methods return node
// indexes into the formula being built. An object serves for one run() and only borrows the text.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    Result<Ref<const Formula>> run() {
        Ref<Formula> f(new Formula());
        f->text_ = std::string(s_);
        out_ = f.get();
        try {
            advance();
            // Empty or blank text is no fault: no node is made, and evaluate answers a formula
            // without a root with nil.
            if (tok_.kind != Tok::End) {
                f->root_ = subexpr(0);
                // subexpr stops at the first token it cannot use. In "1 2" that is the 2, which
                // has to be refused here or it would be silently dropped.
                if (tok_.kind != Tok::End) fail(tok_.pos, "unexpected symbol after the expression");
                f->height_ = f->nodes_[static_cast<size_t>(f->root_)].height;
            }
        } catch (const ParseFail& e) {
            return Error::at(e.pos, faultText(s_, e.pos, e.message));
        }
        return Ref<const Formula>(std::move(f));
    }

private:
    using Node = Formula::Node;

    [[noreturn]] void fail(size_t pos, std::string msg) { throw ParseFail{pos, std::move(msg)}; }

    // ---- tokens ----

    void advance() {
        size_t n = s_.size();
        while (i_ < n && isSpace(s_[i_]))
            ++i_;
        // A fresh token has kind End, so reaching the end of the text needs nothing more. It also
        // discards the old text and number, so callers must use those before they advance.
        tok_ = Token{};
        tok_.pos = i_;
        if (i_ >= n) return;
        char c = s_[i_];
        char next = i_ + 1 < n ? s_[i_ + 1] : '\0';
        // A dot starts a number only when a digit follows: ".5" is a number, ".x" a member access
        // and ".." the join operator.
        if (isDigit(c) || (c == '.' && isDigit(next))) {
            std::optional<double> d = scanNumber(s_, i_);
            if (!d) fail(tok_.pos, "malformed number");
            tok_.kind = Tok::Number;
            tok_.number = *d;
            return;
        }
        if (isNameStart(c)) {
            size_t start = i_;
            while (i_ < n && isNameChar(s_[i_]))
                ++i_;
            // The word is read to its end before it is compared with the keywords, so "order" is a
            // name and not "or" followed by "der".
            std::string_view word = s_.substr(start, i_ - start);
            tok_.kind = word == "and"     ? Tok::And
                        : word == "or"    ? Tok::Or
                        : word == "not"   ? Tok::Not
                        : word == "true"  ? Tok::True
                        : word == "false" ? Tok::False
                        : word == "nil"   ? Tok::Nil
                                          : Tok::Name;
            if (tok_.kind == Tok::Name) tok_.text = std::string(word);
            return;
        }
        if (c == '\'' || c == '"') {
            readString(c);
            return;
        }
        auto two = [&](Tok t) {
            i_ += 2;
            tok_.kind = t;
        };
        auto one = [&](Tok t) {
            i_ += 1;
            tok_.kind = t;
        };
        switch (c) {
            case '+':
                return one(Tok::Plus);
            case '-':
                return one(Tok::Minus);
            case '*':
                return one(Tok::Star);
            case '/':
                return one(Tok::Slash);
            case '%':
                return one(Tok::Percent);
            case '^':
                return one(Tok::Caret);
            case '#':
                return one(Tok::Hash);
            case '(':
                return one(Tok::LParen);
            case ')':
                return one(Tok::RParen);
            case '[':
                return one(Tok::LBracket);
            case ']':
                return one(Tok::RBracket);
            case ':':
                return one(Tok::Colon);
            case ',':
                return one(Tok::Comma);
            case '.':
                return next == '.' ? two(Tok::Concat) : one(Tok::Dot);
            case '<':
                return next == '=' ? two(Tok::Le) : one(Tok::Lt);
            case '>':
                return next == '=' ? two(Tok::Ge) : one(Tok::Gt);
            // There is no assignment: a single = falls out of the switch to the fault below, as
            // does a lone ~.
            case '=':
                if (next == '=') return two(Tok::Eq);
                break;
            case '~':
                if (next == '=') return two(Tok::Ne);
                break;
            default:
                break;
        }
        fail(i_, std::string("unexpected character '") + c + "'");
    }

    void readString(char quote) {
        size_t start = i_++, n = s_.size();
        std::string text;
        while (true) {
            // The fault points at the opening quote, since the end of the formula would not show
            // which text was left open.
            if (i_ >= n) fail(start, "unfinished text");
            char c = s_[i_++];
            if (c == quote) break;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (i_ >= n) fail(start, "unfinished text");
            char e = s_[i_];
            size_t escPos = i_ - 1;
            switch (e) {
                case 'n':
                    text += '\n';
                    ++i_;
                    break;
                case 't':
                    text += '\t';
                    ++i_;
                    break;
                case '\\':
                case '\'':
                case '"':
                    text += e;
                    ++i_;
                    break;
                default: {
                    if (!isDigit(e)) fail(escPos, "invalid escape in text");
                    int value = 0;
                    // One to three decimal digits give a byte value: \65 and \065 are both A, and
                    // in \0651 the fourth digit is ordinary text, giving A1. The three-digit limit
                    // allows up to 999, hence the check for 255 that follows.
                    for (int k = 0; k < 3 && i_ < n && isDigit(s_[i_]); ++k)
                        value = value * 10 + (s_[i_++] - '0');
                    if (value > 255) fail(escPos, "escape value above 255");
                    text += static_cast<char>(value);
                }
            }
        }
        tok_.kind = Tok::String;
        tok_.text = std::move(text);
    }

    void expect(Tok kind, const char* what) {
        if (tok_.kind != kind) fail(tok_.pos, std::string("'") + what + "' expected");
        advance();
    }

    // ---- nodes ----

    int32_t add(Node n) {
        int32_t h = 0;
        for (int32_t child : {n.a, n.b}) {
            // For calls b is an index into args_, not into nodes_, so reading a height through it
            // would hit an unrelated node; calls are measured separately below.
            if (child >= 0 && n.op != Op::Call && n.op != Op::Method) {
                h = std::max(h, out_->nodes_[static_cast<size_t>(child)].height);
            }
        }
        if (n.op == Op::Call || n.op == Op::Method) {
            h = out_->nodes_[static_cast<size_t>(n.a)].height;
            for (uint32_t k = 0; k < n.argc; ++k) {
                int32_t arg = out_->args_[static_cast<size_t>(n.b) + k];
                h = std::max(h, out_->nodes_[static_cast<size_t>(arg)].height);
            }
        }
        n.height = h + 1;
        // DepthScope does not cover this: a chain such as 1+1+1 is parsed in a loop at one
        // recursion level, yet each operator puts the tree so far under a new node. Evaluation
        // recurses through that tree, so its height needs a limit of its own.
        if (n.height > kMaxDepth) fail(n.pos, "formula nests too deeply");
        out_->nodes_.push_back(std::move(n));
        return static_cast<int32_t>(out_->nodes_.size() - 1);
    }

    int32_t constant(size_t pos, Value v) {
        Node n;
        n.op = Op::Const;
        n.pos = static_cast<uint32_t>(pos);
        // The copy in num lets Evaluator::number read a constant without going through a Value.
        if (v.isNumber()) {
            n.numeric = true;
            n.num = v.asNumber();
        }
        n.constant = std::move(v);
        return add(std::move(n));
    }

    // ---- grammar ----

    struct DepthScope {
        // Limits the parser's own recursion, as through nested parentheses or repeated prefixes.
        // If fail throws here the destructor does not run and depth_ stays raised, which has no
        // effect since the fault ends the parse.
        explicit DepthScope(Parser& p) : p_(p) {
            if (++p_.depth_ > kMaxDepth) p_.fail(p_.tok_.pos, "formula nests too deeply");
        }
        ~DepthScope() { --p_.depth_; }
        Parser& p_;
    };

    // An expression whose binary operators bind tighter than limit.
    int32_t subexpr(int limit) {
        DepthScope scope(*this);
        int32_t left;
        Op unary = tok_.kind == Tok::Not     ? Op::Not
                   : tok_.kind == Tok::Minus ? Op::Neg
                   : tok_.kind == Tok::Hash  ? Op::Len
                                             : Op::Const;
        if (unary != Op::Const) {
            Node n;
            n.op = unary;
            n.pos = static_cast<uint32_t>(tok_.pos);
            advance();
            // Recursing through subexpr rather than simpleexp lets prefixes stack, as in "not not
            // a", and lets the operand take in a following ^.
            n.a = subexpr(kUnaryPriority);
            left = add(std::move(n));
        } else {
            left = simpleexp();
        }
        while (true) {
            std::optional<BinaryInfo> info = binaryOf(tok_.kind);
            // A token that is no binary operator, such as a closing bracket or a comma, also ends
            // the loop and is left for the caller. In 1+2*3 the right operand of + is parsed with
            // limit 6; * has 7, so it joins the 2 and the 3 first.
            if (!info || info->left <= limit) break;
            Node n;
            n.op = info->op;
            n.pos = static_cast<uint32_t>(tok_.pos);
            advance();
            n.a = left;
            n.b = subexpr(info->right);
            left = add(std::move(n));
        }
        return left;
    }

    int32_t simpleexp() {
        size_t pos = tok_.pos;
        int32_t operand;
        switch (tok_.kind) {
            case Tok::Number:
                operand = constant(pos, Value(tok_.number));
                advance();
                break;
            case Tok::String:
                operand = constant(pos, Value(tok_.text));
                advance();
                break;
            case Tok::True:
            case Tok::False:
                operand = constant(pos, Value(tok_.kind == Tok::True));
                advance();
                break;
            case Tok::Nil:
                operand = constant(pos, Value());
                advance();
                break;
            case Tok::Name: {
                Node n;
                n.op = Op::Name;
                n.pos = static_cast<uint32_t>(pos);
                n.name = Symbol(tok_.text);
                advance();
                operand = add(std::move(n));
                break;
            }
            case Tok::LParen:
                advance();
                // Inside parentheses the limit starts again at 0, so operators of any strength are
                // accepted up to the closing one.
                operand = subexpr(0);
                expect(Tok::RParen, ")");
                break;
            case Tok::End:
                fail(pos, "an operand expected at the end");
            default:
                fail(pos, "an operand expected");
        }
        // Suffixes are accepted after every kind of operand, constants included; 5(1) compiles and
        // faults only when it is evaluated.
        return suffixes(operand);
    }

    // Each turn wraps what has been read so far, so a.b[1](2) becomes a call whose callee is an
    // index node over a member node over the name a.
    int32_t suffixes(int32_t operand) {
        while (true) {
            Node n;
            // Taken before the suffix is consumed, so a later fault points at the dot, bracket,
            // colon or parenthesis and not at the operand.
            n.pos = static_cast<uint32_t>(tok_.pos);
            n.a = operand;
            switch (tok_.kind) {
                case Tok::Dot:
                    advance();
                    n.op = Op::Member;
                    n.name = memberName();
                    break;
                case Tok::LBracket:
                    advance();
                    n.op = Op::Index;
                    n.b = subexpr(0);
                    expect(Tok::RBracket, "]");
                    break;
                case Tok::LParen:
                    n.op = Op::Call;
                    arguments(n);
                    break;
                case Tok::Colon:
                    advance();
                    n.op = Op::Method;
                    n.name = memberName();
                    if (tok_.kind != Tok::LParen)
                        fail(tok_.pos, "'(' expected after a method name");
                    arguments(n);
                    break;
                default:
                    return operand;
            }
            operand = add(std::move(n));
        }
    }

    // Keywords have token kinds of their own and are refused here: a.not is a fault, though
    // a['not'] works.
    Symbol memberName() {
        if (tok_.kind != Tok::Name) fail(tok_.pos, "a name expected");
        Symbol name(tok_.text);
        advance();
        return name;
    }

    // Reads "(" [expression {"," expression}] ")" into the node's argument list.
    void arguments(Node& n) {
        DepthScope scope(*this);
        advance();
        // The indexes are gathered locally because calls nested in the arguments append their own
        // entries to args_ meanwhile. For f(g(1), 2) the entry of g goes in first at 0, then the
        // two of f at 1 and 2, so each call's entries stay side by side.
        std::vector<int32_t> list;
        if (tok_.kind != Tok::RParen) {
            while (true) {
                list.push_back(subexpr(0));
                if (tok_.kind != Tok::Comma) break;
                // After a comma the loop parses another expression, so a trailing comma as in
                // f(1,) is a fault.
                advance();
            }
        }
        expect(Tok::RParen, ")");
        n.b = static_cast<int32_t>(out_->args_.size());
        n.argc = static_cast<uint32_t>(list.size());
        out_->args_.insert(out_->args_.end(), list.begin(), list.end());
    }

    // Refers to the caller's characters, which must stay valid during run(); the finished formula
    // keeps its own copy.
    std::string_view s_;
    size_t i_ = 0;
    Token tok_;
    Formula* out_ = nullptr;
    int depth_ = 0;
};

Result<Ref<const Formula>> compile(std::string_view text) {
    return Parser(text).run();
}

Result<Ref<const Formula>> compileNumber(double d) {
    // A finite number is written out and parsed like any formula, so it takes the digits
    // numberToText prints, and a negative one becomes a negation over a positive constant.
    if (std::isfinite(d)) {
        std::string text = numberToText(d);
        return compile(std::string_view(text));
    }
    // Infinities and NaN have no number token; they stand for themselves.
    Ref<Formula> f(new Formula());
    f->text_ = numberToText(d);
    // Node's defaults already make this a constant. numeric stays false, so arithmetic reads the
    // value through operand() instead of num.
    Formula::Node n;
    n.constant = Value(d);
    f->nodes_.push_back(std::move(n));
    f->root_ = 0;
    f->height_ = 1;
    return Ref<const Formula>(std::move(f));
}

Result<Ref<const Formula>> compile(const Value& formula) {
    if (formula.isString()) return compile(formula.asString());
    if (formula.isNumber()) return compileNumber(formula.asNumber());
    return Error{quoted(describeValue(formula)) + " is neither a text nor a number"};
}

// ---- Evaluation ----

class Evaluator {
public:
    using Node = Formula::Node;

    // Keeps references to both, so the formula and the environment must outlive the evaluator;
    // evaluate creates one per evaluation.
    Evaluator(const Formula& f, const Env& env) : f_(f), env_(env) {}

    // Recursion is as deep as the formula is high, which NestingScope has charged against the
    // budget beforehand.
    Value eval(int32_t i) const {
        const Node& n = f_.nodes_[static_cast<size_t>(i)];
        switch (n.op) {
            case Op::Const:
                return n.constant;
            case Op::Name:
                return env_.lookup(n.name);
            case Op::Member:
                return member(operand(n.a), n);
            case Op::Index: {
                // Evaluated in a statement of its own because C++ leaves the order of function
                // arguments open; the object comes before its key.
                Value obj = eval(n.a);
                return index(obj, eval(n.b), n);
            }
            case Op::Call:
            case Op::Method:
                return call(n);
            case Op::Not:
                return Value(!eval(n.a).truthy());
            case Op::Len:
                return length(n);
            case Op::Neg:
            case Op::Add:
            case Op::Sub:
            case Op::Mul:
            case Op::Div:
            case Op::Mod:
            case Op::Pow:
                return Value(arithmetic(n));
            case Op::Concat:
                return concat(n);
            case Op::Eq:
            case Op::Ne: {
                Value l = eval(n.a);
                Value r = eval(n.b);
                // Numbers are reals here: an integer beyond 2^53 equals the real it rounds to,
                // as arithmetic and ordering take it.
                bool same = l.isNumber() && r.isNumber() ? l.asNumber() == r.asNumber() : l == r;
                return Value(n.op == Op::Eq ? same : !same);
            }
            case Op::Lt:
            case Op::Le:
            case Op::Gt:
            case Op::Ge:
                return compare(n);
            case Op::And: {
                // The result is an operand, not a boolean, and the right side runs only when it is
                // needed: "x and x.hp" gives nil for a nil x instead of faulting on the member.
                Value l = eval(n.a);
                return l.truthy() ? eval(n.b) : l;
            }
            case Op::Or: {
                // This gives defaults, as in "level or 1", and together with And a choice: "a > b
                // and 5 or 7" gives 5 when a is larger, else 7.
                Value l = eval(n.a);
                return l.truthy() ? l : eval(n.b);
            }
        }
        return Value();
    }

private:
    [[noreturn]] void fail(const Node& at, std::string_view msg) const {
        throw FormulaError(faultText(f_.text_, at.pos, msg));
    }

    // " (name 'x')" for operands that have a name, for the messages.
    std::string operandName(int32_t i) const {
        // A method node gives the method's name, so a fault on the result of a call can still say
        // where the value came from. Other operands, such as constants and sums, add nothing to
        // the message.
        const Node& n = f_.nodes_[static_cast<size_t>(i)];
        const char* what = n.op == Op::Name     ? "name"
                           : n.op == Op::Member ? "field"
                           : n.op == Op::Method ? "method"
                                                : nullptr;
        if (!what) return std::string();
        return std::string(" (") + what + " '" + std::string(n.name.text()) + "')";
    }

    // The value of an operand; a name is looked up without a trip through eval.
    Value operand(int32_t i) const {
        const Node& c = f_.nodes_[static_cast<size_t>(i)];
        return c.op == Op::Name ? env_.lookup(c.name) : eval(i);
    }

    // Arithmetic stays in doubles down the tree: only its leaves become Values.
    double arithmetic(const Node& n) const {
        // Only the first operand is read up front: a negation has no second one, and its b of -1
        // is no valid index. The binary cases read theirs after it, which fixes the order as left
        // to right.
        double x = number(n.a, n);
        switch (n.op) {
            case Op::Neg:
                return -x;
            case Op::Add:
                return x + number(n.b, n);
            case Op::Sub:
                return x - number(n.b, n);
            case Op::Mul:
                return x * number(n.b, n);
            case Op::Div:
                // Division by zero is no fault; it follows floating-point rules and gives an
                // infinity, or NaN for 0/0.
                return x / number(n.b, n);
            case Op::Mod: {
                double y = number(n.b, n);
                // Rounding the quotient down gives the result the sign of the divisor: -7 % 3 is
                // -7 - (-3)*3 = 2, and 7 % -3 is 7 - (-3)*(-3) = -2. A zero divisor gives NaN.
                return x - std::floor(x / y) * y;
            }
            default:
                // Only Pow is left here. The ^ operator uses std::pow directly, whichever
                // functions a math library was built with.
                return std::pow(x, number(n.b, n));
        }
    }

    // Operand i as a number; a fault is reported at the operator node at.
    double number(int32_t i, const Node& at) const {
        const Node& c = f_.nodes_[static_cast<size_t>(i)];
        if (c.numeric) return c.num;
        // Nested arithmetic is followed directly, without wrapping each partial result in a Value.
        // Len lies inside this range of Op but yields its result through eval.
        if (c.op >= Op::Neg && c.op <= Op::Pow && c.op != Op::Len) return arithmetic(c);
        Value v = operand(i);
        if (v.isNumber()) return v.asNumber();
        // Text that reads as a number takes part in arithmetic, so '10' + 5 gives 15.
        if (v.isString()) {
            if (std::optional<double> d = textToNumber(v.asString())) return *d;
            fail(at, "attempt to perform arithmetic on a string value that is not a number" +
                         operandName(i));
        }
        // The column is that of the operator and the name that of the operand: "a + 1" with a nil
        // a reports column 3 and (name 'a').
        fail(at, std::string("attempt to perform arithmetic on a ") + kindText(v) + " value" +
                     operandName(i));
    }

    // Only texts and numbers can be joined; nil and booleans are faults rather than being spelled
    // out.
    std::string text(int32_t i, const Node& at) const {
        Value v = eval(i);
        if (v.isString()) return std::string(v.asString());
        if (v.isNumber()) return numberToText(v.asNumber());
        fail(at,
             std::string("attempt to concatenate a ") + kindText(v) + " value" + operandName(i));
    }

    Value concat(const Node& n) const {
        // The left side is finished before the right one starts, although the operator groups
        // right to left: a..b..c joins b and c first but still evaluates a before them.
        std::string l = text(n.a, n);
        l += text(n.b, n);
        return Value(l);
    }

    Value compare(const Node& n) const {
        Value l = eval(n.a);
        Value r = eval(n.b);
        int c;
        // Numbers are compared directly instead of through a three-way result, so all four
        // comparisons with NaN are false.
        if (l.isNumber() && r.isNumber()) {
            double x = l.asNumber(), y = r.asNumber();
            switch (n.op) {
                case Op::Lt:
                    return Value(x < y);
                case Op::Le:
                    return Value(x <= y);
                case Op::Gt:
                    return Value(x > y);
                default:
                    return Value(x >= y);
            }
        }
        if (l.isString() && r.isString()) {
            // Texts compare character by character, so '10' < '9' is true. A text and a number
            // cannot be ordered, even when the text reads as a number.
            c = l.asString().compare(r.asString());
        } else {
            fail(n, std::string("attempt to compare ") + kindText(l) + " with " + kindText(r));
        }
        switch (n.op) {
            case Op::Lt:
                return Value(c < 0);
            case Op::Le:
                return Value(c <= 0);
            case Op::Gt:
                return Value(c > 0);
            default:
                return Value(c >= 0);
        }
    }

    Value length(const Node& n) const {
        Value v = eval(n.a);
        // The length of a text is its count of bytes, so a multi-byte character counts more than
        // once.
        if (v.isString()) return Value(static_cast<double>(v.asString().size()));
        if (const Table* t = v.tablePtr()) return Value(static_cast<double>(t->length()));
        if (const ScriptObject* o = scriptObjectOf(v)) {
            // An object can decline to have a length, and then the fault below is raised as for
            // any other kind.
            if (std::optional<int64_t> len = o->length()) return Value(static_cast<double>(*len));
        }
        fail(n, std::string("attempt to get length of a ") + kindText(v) + " value" +
                    operandName(n.a));
    }

    Value member(const Value& obj, const Node& n) const {
        if (obj.isObject()) {
            if (const ScriptObject* o = scriptObjectOf(obj)) return o->getMember(n.name);
        } else if (obj.isTable()) {
            return obj.asTable().get(n.name.value());
        }
        fail(n, std::string("attempt to index a ") + kindText(obj) + " value" + operandName(n.a));
    }

    Value index(const Value& obj, const Value& key, const Node& n) const {
        if (const Table* t = obj.tablePtr()) return t->get(key);
        if (const ScriptObject* o = scriptObjectOf(obj)) return o->getIndex(key);
        fail(n, std::string("attempt to index a ") + kindText(obj) + " value" + operandName(n.a));
    }

    // Argument lists, constructed in place: most calls have a few arguments.
    class ArgList {
    public:
        // Up to six arguments live in a buffer inside the object and need no allocation; from the
        // seventh on a vector holds them.
        explicit ArgList(size_t count) : count_(count) {
            data_ =
                count <= kInline ? reinterpret_cast<Value*>(inline_) : heap_.emplace(count).data();
            // The buffer is raw bytes, so its Values have to be constructed before anything is
            // assigned to them. The vector has already constructed its own.
            if (count <= kInline) std::uninitialized_default_construct_n(data_, count);
        }
        ~ArgList() {
            // Matches the constructor: only Values built in the buffer are destroyed by hand, as
            // the vector destroys its own.
            if (count_ <= kInline) std::destroy_n(data_, count_);
        }
        // data_ may point into the object's own buffer, so a copied pointer would refer to another
        // object's arguments.
        ArgList(const ArgList&) = delete;
        ArgList& operator=(const ArgList&) = delete;
        Value& operator[](size_t i) { return data_[i]; }
        // A view without a copy, valid only while this list exists. Starting at 1 leaves out a
        // method's receiver.
        Args args(size_t from = 0) const { return Args(data_ + from, count_ - from); }

    private:
        static constexpr size_t kInline = 6;
        alignas(Value) unsigned char inline_[sizeof(Value) * kInline];
        std::optional<std::vector<Value>> heap_;
        Value* data_;
        size_t count_;
    };

    // Calls and method calls; the arguments are evaluated left to right after the callee.
    Value call(const Node& n) const {
        size_t count = n.argc + (n.op == Op::Method ? 1 : 0);
        ArgList args(count);
        Value callee = eval(n.a);
        size_t first = 0;
        // The receiver is passed as the first argument, so t:f(2) calls the function t.f with t
        // and 2.
        if (n.op == Op::Method) args[first++] = callee;
        // The arguments are evaluated before the callee's kind is checked, so in f(x + 1) with
        // both names nil the fault reported is the arithmetic one.
        for (uint32_t k = 0; k < n.argc; ++k)
            args[first + k] = eval(f_.args_[static_cast<size_t>(n.b) + k]);

        try {
            if (n.op == Op::Call) {
                if (!callee.isFunction()) {
                    fail(n, std::string("attempt to call a ") + kindText(callee) + " value" +
                                operandName(n.a));
                }
                return callee.call(args.args());
            }
            if (const Table* t = callee.tablePtr()) {
                Value f = t->get(n.name.value());
                if (!f.isFunction()) {
                    fail(n, std::string("attempt to call a ") + kindText(f) + " value (method '" +
                                std::string(n.name.text()) + "')");
                }
                return f.call(args.args());
            }
            if (const ScriptObject* o = scriptObjectOf(callee)) {
                // The object answers the query itself, so the receiver is left out of the
                // arguments; a function held in a table gets it. An empty result means the object
                // does not know that name.
                std::optional<Value> r = o->query(n.name, args.args(1));
                if (!r) {
                    fail(n, std::string(o->typeName()) + " has no query '" +
                                std::string(n.name.text()) + "'");
                }
                return std::move(*r);
            }
            fail(n, std::string("attempt to index a ") + kindText(callee) + " value" +
                        operandName(n.a));
        } catch (const FormulaError&) {
            // A fault that already names its formula and column passes unchanged, so with nested
            // evaluations the message shows the innermost place.
            throw;
        } catch (const std::exception& e) {
            // Other exceptions from the called function gain the formula and the column of the
            // call; the plain messages from argNumber rely on this.
            fail(n, std::string("call failed: ") + e.what());
        }
    }

    const Formula& f_;
    const Env& env_;
};

namespace {

// Charges one evaluation to the shared budget while it runs and gives it back on every way out,
// exceptions included.
struct NestingScope {
    NestingScope(const Formula& f, int height) : height_(height) {
        EvalState& s = evalState();
        // Tested before anything is added: a throw from the constructor skips the destructor, so
        // the counters must still be unchanged at that point.
        if (s.nesting >= kMaxNesting || s.activeDepth + height > kMaxActiveDepth) {
            throw FormulaError(quoted(f.text()) + " nests evaluations too deeply");
        }
        ++s.nesting;
        s.activeDepth += height;
    }
    ~NestingScope() {
        EvalState& s = evalState();
        --s.nesting;
        s.activeDepth -= height_;
    }
    int height_;
};

}  // namespace

Value Formula::evaluate(const Env& env) const {
    if (root_ < 0) return Value();
    NestingScope scope(*this, height_);
    return Evaluator(*this, env).eval(root_);
}

// ---- Environments ----

namespace {
// Every name is nil here, so constants and operators still work, but a name used in arithmetic is
// a fault.
struct EmptyEnv final : Env {
    Value lookup(Symbol) const override { return Value(); }
};
}  // namespace

const Env& emptyEnv() {
    static const EmptyEnv env;
    return env;
}

Environment::Environment(std::initializer_list<std::pair<std::string_view, Value>> names) {
    for (const auto& [name, v] : names)
        set(name, v);
}

// Names are found by a linear search, and a repeated name replaces the earlier value instead of
// adding a second slot, in the initializer list as well.
void Environment::set(Symbol name, Value v) {
    for (auto& slot : slots_) {
        if (slot.first == name) {
            slot.second = std::move(v);
            return;
        }
    }
    // A nil for a new name takes no slot, while a nil for a known one overwrites the value in its
    // slot.
    if (!v.isNil()) slots_.emplace_back(name, std::move(v));
}

// The table is read at each lookup, so a change made by a function during evaluation is seen by
// names looked up after it.
Value TableEnv::lookup(Symbol name) const {
    return table_ ? table_->get(name.value()) : Value();
}

// ---- Cache and the operations ----

Ref<const Formula> FormulaCache::getFormula(const Value& formula) const {
    // Only looks; a formula that is not held gives a null reference and is not compiled.
    auto it = map_.find(formula);
    return it == map_.end() ? Ref<const Formula>() : it->second;
}

void FormulaCache::addFormula(const Value& formula, Ref<const Formula> compiled) {
    map_[formula] = std::move(compiled);
}

Result<Ref<const Formula>> FormulaCache::compiled(const Value& formula) {
    // NaN is the one number that differs from itself, which is what the second comparison detects.
    bool cacheable = formula.isString() || (formula.isNumber() && formula == formula);
    if (!cacheable) return compile(formula);  // NaN is never found again, so it is not kept
    auto it = map_.find(formula);
    if (it != map_.end()) return it->second;
    Result<Ref<const Formula>> r = compile(formula);
    // Only successes are kept, so a malformed formula is parsed again and reports its fault each
    // time it is used.
    if (r.ok()) map_.emplace(formula, r.value());
    return r;
}

namespace {

Value evaluateOne(const Value& formula, const Env& env) {
    // The local result holds its own reference, so the formula stays alive even if a function
    // called during evaluation changes the cache.
    Result<Ref<const Formula>> f = formulaCache().compiled(formula);
    if (!f.ok()) throw FormulaError(f.error().message);
    return f.value()->evaluate(env);
}

// The result may refer to the TableEnv placed in holder, so the caller must keep holder for as
// long as it uses the environment.
const Env& envOf(const Value& env, std::optional<TableEnv>& holder) {
    if (env.isNil()) return emptyEnv();
    if (!env.isTable()) {
        throw ValueKindError(std::string("formula environment must be a table, got ") +
                             env.kindName());
    }
    holder.emplace(env);
    return *holder;
}

// Snapshot of a table's entries, so callbacks during evaluation may change the table.
std::vector<std::pair<Value, Value>> entriesOf(const Table& t) {
    std::vector<std::pair<Value, Value>> out;
    out.reserve(t.size());
    t.forEach([&](const Value& k, const Value& v) { out.emplace_back(k, v); });
    return out;
}

Value fillTemplate(const Value& tmpl, const Env& env) {
    std::string_view t = tmpl.asString();
    size_t open = t.find('$');
    // Without a pair of $ signs there is nothing to fill in, and the value is returned as it came,
    // a lone $ included.
    if (open == std::string_view::npos || t.find('$', open + 1) == std::string_view::npos) {
        return tmpl;
    }
    std::string out;
    size_t at = 0;
    while (true) {
        open = t.find('$', at);
        size_t close = open == std::string_view::npos ? open : t.find('$', open + 1);
        // Signs pair up from left to right, and an unpaired last one stays in the text: "$x$ costs
        // 3$" with x = 2 gives "2 costs 3$".
        if (close == std::string_view::npos) break;
        out.append(t.substr(at, open - at));
        Value piece(t.substr(open + 1, close - open - 1));
        // Each piece goes through the cache under its own text, so templates sharing a piece
        // compile it once. For "Deals $a*2$ damage" with a = 5 the piece a*2 gives 10. A nil
        // result, as from the empty piece in "$$", adds nothing.
        Value v = evaluateOne(piece, env);
        if (v.isString()) {
            out.append(v.asString());
        } else if (v.isNumber()) {
            out += numberToText(v.asNumber());
        } else if (!v.isNil()) {
            throw FormulaError(quoted(piece.asString()) + " in a template gives a " + kindText(v) +
                               ", not a text or number");
        }
        at = close + 1;
    }
    out.append(t.substr(at));
    return Value(out);
}

// "()" with blanks allowed between the parentheses.
bool hasEmptyParens(std::string_view piece) {
    for (size_t i = piece.find('('); i != std::string_view::npos; i = piece.find('(', i + 1)) {
        size_t j = i + 1;
        while (j < piece.size() && isSpace(piece[j]))
            ++j;
        if (j < piece.size() && piece[j] == ')') return true;
    }
    return false;
}

}  // namespace

FormulaCache& formulaCache() {
    EvalState& s = evalState();
    return s.installed ? *s.installed : s.processCache;
}

void setFormulaCache(FormulaCache* cache) {
    // Passing null goes back to the process-wide cache, whose contents were kept in the meantime.
    evalState().installed = cache;
}

// Meant for when no evaluation is running: live NestingScopes would afterwards subtract from
// counters already set back to zero. The process-wide cache is emptied, while an installed cache
// is only detached.
void resetFormulaState() {
    evalState() = EvalState();
}

Value getFormulaVal(const Value& formula, const Env& env) {
    if (formula.isNil()) return Value();
    if (const Table* t = formula.tablePtr()) {
        // Keys are carried over and each value is evaluated as a formula into a new table. One
        // faulty entry throws, so no partly filled result is returned.
        Ref<Table> out = Table::make();
        for (const auto& [k, v] : entriesOf(*t))
            out->set(k, evaluateOne(v, env));
        return Value(std::move(out));
    }
    return evaluateOne(formula, env);
}

Value getFormulaVal(const Value& formula, const Value& env) {
    // Declared here so that an environment built from the table lives until the evaluation has
    // returned.
    std::optional<TableEnv> holder;
    return getFormulaVal(formula, envOf(env, holder));
}

Value getFormulaStr(const Value& tmpl, const Env& env) {
    if (const Table* t = tmpl.tablePtr()) {
        std::vector<Value> items;
        // The items are copied first because filling a template can call functions that change the
        // list. Items that are not text, nested tables included, pass through unfilled.
        t->forEachIndex([&](int64_t, const Value& v) { items.push_back(v); });
        Ref<Table> out = Table::make(items.size());
        for (const Value& item : items)
            out->append(item.isString() ? fillTemplate(item, env) : item);
        return Value(std::move(out));
    }
    return tmpl.isString() ? fillTemplate(tmpl, env) : tmpl;
}

Value getFormulaStr(const Value& tmpl, const Value& env) {
    std::optional<TableEnv> holder;
    return getFormulaStr(tmpl, envOf(env, holder));
}

// Each stage wraps the text built so far as its first argument. "a | f | g(2)" grows from a() to
// f(a()) and then g(f(a()),2). The result is only text; nothing is compiled here.
std::string conv2FuncStr(std::string_view pipeline) {
    std::string_view p = trimAsciiSpace(pipeline);
    // One leading bar is dropped, so that it does not count as an empty first stage.
    if (!p.empty() && p.front() == '|') p.remove_prefix(1);
    if (trimAsciiSpace(p).empty()) return std::string();
    std::string acc;
    bool first = true;
    size_t start = 0;
    while (true) {
        size_t bar = p.find('|', start);
        std::string_view piece =
            trimAsciiSpace(p.substr(start, bar == std::string_view::npos ? bar : bar - start));
        size_t paren = piece.find('(');
        std::string next;
        if (paren == std::string_view::npos) {
            next.append(piece);
            next += '(';
            next += acc;
            next += ')';
        } else {
            next.append(piece.substr(0, paren + 1));
            next += acc;
            // The comma is needed only between an earlier stage's result and arguments already
            // written: "f(1)|g()" becomes g(f(1)), and the first stage keeps f(1) as it is.
            if (!first && !hasEmptyParens(piece)) next += ',';
            next.append(piece.substr(paren + 1));
        }
        acc = std::move(next);
        first = false;
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return acc;
}

// ---- math ----

namespace {

// i counts from 0 and the message from 1. Numeric text is accepted as in the operators; a nil
// passed to floor gives "bad argument #1 to 'floor' (number expected, got nil)". Arguments beyond
// those asked for are ignored.
double argNumber(Args args, size_t i, const char* fn) {
    if (i < args.size()) {
        const Value& v = args[i];
        if (v.isNumber()) return v.asNumber();
        if (v.isString()) {
            if (std::optional<double> d = textToNumber(v.asString())) return *d;
        }
    }
    // Not a FormulaError: the evaluator adds the formula and the place of the call.
    throw ClientError(std::string("bad argument #") + std::to_string(i + 1) + " to '" + fn +
                      "' (number expected, got " +
                      (i < args.size() ? kindText(args[i]) : "no value") + ")");
}

// The function is fixed at compile time here, whereas transcendental takes a pointer chosen at run
// time. Both keep only the pointer to name, which must stay valid as a string literal does.
template <double (*F)(double)>
Value unary(const char* name) {
    return Value::function([name](Args a) { return Value(F(argNumber(a, 0, name))); });
}

// The std functions are overloaded; these wrappers give each one a single address of type
// double(double), as the template parameter of unary requires.
double absOf(double x) {
    return std::fabs(x);
}
double ceilOf(double x) {
    return std::ceil(x);
}
double floorOf(double x) {
    return std::floor(x);
}
double sqrtOf(double x) {
    return std::sqrt(x);
}
// The functions are members by symbol, so `math.max` costs no text hashing.
class MathLibrary final : public ScriptObject {
public:
    void set(std::string_view name, Value fn) {
        uint32_t id = Symbol(name).id();
        // The vector grows to the highest symbol id used, and the gaps hold nil, which getMember
        // returns for names the library lacks.
        if (id >= byId_.size()) byId_.resize(id + 1);
        byId_[id] = std::move(fn);
    }
    std::string_view typeName() const override { return "math"; }
    Value getMember(Symbol name) const override {
        return name.id() < byId_.size() ? byId_[name.id()] : Value();
    }
    bool hasMember(Symbol name) const override { return !getMember(name).isNil(); }

private:
    std::vector<Value> byId_;
};

Value transcendental(const char* name, double (*f)(double)) {
    return Value::function([name, f](Args a) { return Value(f(argNumber(a, 0, name))); });
}

Value makeMath(const Transcendentals& t) {
    Ref<MathLibrary> m = makeRef<MathLibrary>();
    m->set("abs", unary<absOf>("abs"));
    m->set("ceil", unary<ceilOf>("ceil"));
    m->set("floor", unary<floorOf>("floor"));
    m->set("sqrt", unary<sqrtOf>("sqrt"));
    m->set("exp", transcendental("exp", t.exp));
    m->set("sin", transcendental("sin", t.sin));
    m->set("cos", transcendental("cos", t.cos));
    m->set("tan", transcendental("tan", t.tan));
    m->set("max", Value::function([](Args a) {
               // The first argument is required, so max() with none is a fault; any number may
               // follow.
               double best = argNumber(a, 0, "max");
               for (size_t i = 1; i < a.size(); ++i)
                   best = std::max(best, argNumber(a, i, "max"));
               return Value(best);
           }));
    m->set("min", Value::function([](Args a) {
               double best = argNumber(a, 0, "min");
               for (size_t i = 1; i < a.size(); ++i)
                   best = std::min(best, argNumber(a, i, "min"));
               return Value(best);
           }));
    // The pointer is copied into the function because t may be a temporary, as in mathLibrary(),
    // that is gone before the first call.
    m->set("pow", Value::function([pow = t.pow](Args a) {
               return Value(pow(argNumber(a, 0, "pow"), argNumber(a, 1, "pow")));
           }));
    m->set("fmod", Value::function([](Args a) {
               // Keeps the sign of the first argument, unlike the % operator: fmod(-7, 3) is -1
               // while -7 % 3 is 2.
               return Value(std::fmod(argNumber(a, 0, "fmod"), argNumber(a, 1, "fmod")));
           }));
    m->set("log", Value::function([log = t.log](Args a) {
               double x = argNumber(a, 0, "log");
               // Without a base, or with nil for it, this is the natural logarithm. With one it is
               // a quotient, so log(8, 2) is log(8) / log(2), which is 3 up to rounding.
               if (a.size() < 2 || a[1].isNil()) return Value(log(x));
               return Value(log(x) / log(argNumber(a, 1, "log")));
           }));
    m->set("huge", Value(HUGE_VAL));
    m->set("pi", Value(std::numbers::pi));
    return Value::object(Ref<RefCounted>(std::move(m)));
}

}  // namespace

Value mathLibrary() {
    // Built on the first call and shared by all later ones. The lambdas select the double
    // overloads of the std functions.
    static const Value math = makeMath(
        {[](double x) { return std::exp(x); }, [](double x) { return std::log(x); },
         [](double x) { return std::sin(x); }, [](double x) { return std::cos(x); },
         [](double x) { return std::tan(x); }, [](double x, double y) { return std::pow(x, y); }});
    return math;
}

// Builds a new library on each call, so a caller that needs it repeatedly should hold on to the
// result.
Value mathLibrary(const Transcendentals& fns) {
    return makeMath(fns);
}

}  // namespace streval
