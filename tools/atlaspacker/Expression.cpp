#include "Expression.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace atlaspacker {

namespace {

class Parser {
  public:
    Parser(std::string_view text, const Expression::Variables& variables)
        : text_(text), variables_(variables) {}

    double run() {
        double value = sum();
        skipSpace();
        if (pos_ != text_.size()) {
            fail("unexpected '" + std::string(1, text_[pos_]) + "'");
        }
        if (!std::isfinite(value)) {
            fail("result is not a finite number");
        }
        return value;
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("expression '" + std::string(text_) + "': " + what);
    }

    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
            ++pos_;
        }
    }

    bool accept(char c) {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void expect(char c) {
        if (!accept(c)) {
            fail(std::string("expected '") + c + "'");
        }
    }

    double sum() {
        double value = product();
        for (;;) {
            if (accept('+')) {
                value += product();
            } else if (accept('-')) {
                value -= product();
            } else {
                return value;
            }
        }
    }

    double product() {
        double value = unary();
        for (;;) {
            if (accept('*')) {
                value *= unary();
            } else if (accept('/')) {
                double d = unary();
                if (d == 0.0) {
                    fail("division by zero");
                }
                value /= d;
            } else if (accept('%')) {
                double d = unary();
                if (d == 0.0) {
                    fail("modulo by zero");
                }
                value = std::fmod(value, d);
            } else {
                return value;
            }
        }
    }

    double unary() {
        if (accept('-')) {
            return -unary();
        }
        if (accept('+')) {
            return unary();
        }
        double base = atom();
        if (accept('^')) {
            return std::pow(base, unary());
        }
        return base;
    }

    double atom() {
        skipSpace();
        if (pos_ >= text_.size()) {
            fail("unexpected end");
        }
        char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            double value = sum();
            expect(')');
            return value;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            return number();
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t start = pos_;
            while (pos_ < text_.size() &&
                   (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
                ++pos_;
            }
            std::string name(text_.substr(start, pos_ - start));
            if (accept('(')) {
                std::vector<double> args;
                if (!accept(')')) {
                    do {
                        args.push_back(sum());
                    } while (accept(','));
                    expect(')');
                }
                return call(name, args);
            }
            if (name == "pi") {
                return M_PI;
            }
            auto it = variables_.find(name);
            if (it == variables_.end()) {
                fail("unknown name '" + name + "'");
            }
            return it->second;
        }
        fail("unexpected '" + std::string(1, c) + "'");
    }

    double number() {
        std::size_t start = pos_;
        while (pos_ < text_.size() &&
               (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
            ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+')) {
                ++pos_;
            }
            while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            }
        }
        std::string digits(text_.substr(start, pos_ - start));
        char* end = nullptr;
        double value = std::strtod(digits.c_str(), &end);
        if (end == digits.c_str() || *end != '\0') {
            fail("bad number '" + digits + "'");
        }
        return value;
    }

    double call(const std::string& name, const std::vector<double>& a) {
        auto arity = [&](std::size_t n) {
            if (a.size() != n) {
                fail(name + "() takes " + std::to_string(n) + " argument(s), got " +
                     std::to_string(a.size()));
            }
        };
        if (name == "sin")
            return arity(1), std::sin(a[0]);
        if (name == "cos")
            return arity(1), std::cos(a[0]);
        if (name == "tan")
            return arity(1), std::tan(a[0]);
        if (name == "abs")
            return arity(1), std::fabs(a[0]);
        if (name == "floor")
            return arity(1), std::floor(a[0]);
        if (name == "ceil")
            return arity(1), std::ceil(a[0]);
        if (name == "round")
            return arity(1), std::round(a[0]);
        if (name == "sqrt") {
            arity(1);
            if (a[0] < 0) {
                fail("sqrt() of a negative number");
            }
            return std::sqrt(a[0]);
        }
        if (name == "pow")
            return arity(2), std::pow(a[0], a[1]);
        if (name == "min")
            return arity(2), std::fmin(a[0], a[1]);
        if (name == "max")
            return arity(2), std::fmax(a[0], a[1]);
        if (name == "clamp")
            return arity(3), std::fmin(std::fmax(a[0], a[1]), a[2]);
        if (name == "mix")
            return arity(3), a[0] + (a[1] - a[0]) * a[2];
        if (name == "step")
            return arity(2), (a[1] < a[0] ? 0.0 : 1.0);
        fail("unknown function '" + name + "'");
    }

    std::string_view text_;
    const Expression::Variables& variables_;
    std::size_t pos_ = 0;
};

}  // namespace

double Expression::evaluate(std::string_view text, const Variables& variables) {
    return Parser(text, variables).run();
}

std::string Expression::format(double value) {
    double rounded = std::round(value * 10000.0) / 10000.0;
    if (rounded == 0.0) {
        return "0";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", rounded);
    std::string text(buffer);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

}  // namespace atlaspacker
