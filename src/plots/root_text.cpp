/*
 * Turns a root into its marker text, from an exact expression or from a double. Both ways send the
 * number through the evaluator and printer of the cas namespace, so their decimals are formatted
 * alike.
 */
#include "plots/root_text.h"

#include <cmath>
#include <cstdio>

#include "cas/evaluate.h"
#include "cas/printer.h"

namespace plots {

namespace {

const QString APPROX = QStringLiteral(" \u2248 ");

QString decimal(double x) {
    return QString::fromStdString(cas::print(cas::evaluate(GiNaC::numeric(x))));
}

// A rational whose decimal expansion ends: its denominator has no prime factors but 2 and 5.
bool terminating(const GiNaC::numeric& q) {
    // Dividing out the 2s and 5s leaves 1 for 3/40 (40, 20, 10, 5, 1) but 3 for 1/6.
    GiNaC::numeric d = q.denom();
    for (const int p : {2, 5})
        while (GiNaC::irem(d, p).is_zero())
            d = d / p;
    return d.is_equal(1);
}

}  // namespace

QString exact_root_text(const GiNaC::ex& root) {
    const QString printed = QString::fromStdString(cas::print(root));
    const QString head = QStringLiteral("x = ") + printed;
    if (GiNaC::is_a<GiNaC::numeric>(root)) {
        const GiNaC::numeric q = GiNaC::ex_to<GiNaC::numeric>(root);
        if (q.is_integer() || !q.is_rational())
            return head;
        const QString value = decimal(q.to_double());
        return head + (terminating(q) ? QStringLiteral(" = ") : APPROX) + value;
    }
    const QString value = QString::fromStdString(cas::print(cas::evaluate(root)));
    // Compared as text: a root whose decimal prints the same is shown once.
    return value == printed ? head : head + APPROX + value;
}

QString numeric_root_text(double x, bool touching) {
    if (touching && x != 0 && std::isfinite(x)) {
        char buffer[32];
        // Rounds to eight significant digits: 1.00000003 becomes 1.
        std::snprintf(buffer, sizeof buffer, "%.7e", x);
        x = std::strtod(buffer, nullptr);
    }
    return QStringLiteral("x") + APPROX + decimal(x);
}

}  // namespace plots
