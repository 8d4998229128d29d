// SPDX-License-Identifier: MIT
#pragma once

// A "general value" of the analysis record: what a data file item can be.
// It is empty (never set), a number that remembers whether it was single or
// double precision, or a truth value. Saving writes each kind its own way:
//   Value()                -> ""        (empty item)
//   Value::single(0.75f)   -> ".75"     (at most 7 significant digits)
//   Value::number(1.0/3)   -> ".333333333333333"
//   Value::truth(true)     -> "#TRUE#"
// Numerically an empty value is 0 and a truth value is -1 (true) or 0 (false).

namespace qdv {

class Value {
public:
    enum class Kind { Empty, Single, Double, Truth };

    Value() = default;
    static Value single(float v) { return Value(Kind::Single, v); }
    static Value number(double v) { return Value(Kind::Double, v); }
    static Value truth(bool b) { return Value(Kind::Truth, b ? -1.0 : 0.0); }

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isTruth() const { return m_kind == Kind::Truth; }
    bool isNumber() const { return m_kind == Kind::Single || m_kind == Kind::Double; }
    bool isSingle() const { return m_kind == Kind::Single; }

    double toDouble() const { return m_value; }
    float toFloat() const { return static_cast<float>(m_value); }
    // True for the truth value true and for every non-zero number.
    bool isTrue() const { return m_value != 0.0; }

    friend bool operator==(const Value& a, const Value& b) {
        return a.m_kind == b.m_kind && a.m_value == b.m_value;
    }

private:
    Value(Kind k, double v) : m_kind(k), m_value(v) {}
    Kind m_kind = Kind::Empty;
    double m_value = 0.0;
};

} // namespace qdv
