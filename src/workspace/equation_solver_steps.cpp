/*
 * Turns the input line into a step-by-step explanation: the trimmed text goes to
 * cas::step_by_step, and the kind of its outcome picks the one entry added to the result log.
 */
#include <QLineEdit>
#include <QString>

#include "cas/step_by_step.h"
#include "workspace/equation_solver.h"
#include "workspace/result_log.h"

// Explains f(x) = 0 for the input line as one Step-by-step entry, or reports why it cannot.
void EquationSolver::step_by_step_solution() {
    const QString text = equation_input->text().trimmed();
    const cas::StepOutcome outcome = cas::step_by_step(text.toStdString());
    switch (outcome.kind) {
        case cas::StepOutcome::Kind::NoEquation:
            workspace::append_entry(*result_display, workspace::EntryKind::Error,
                                    QStringLiteral("No equation entered."));
            break;
        case cas::StepOutcome::Kind::Explained:
            workspace::append_entry(*result_display, workspace::EntryKind::StepByStep,
                                    QString::fromStdString(outcome.text()));
            break;
        // This message gets the label "Error in step-by-step solution:", whereas the missing
        // equation above is logged under the plain "Error:" label.
        case cas::StepOutcome::Kind::Failed:
            workspace::append_entry(*result_display, workspace::EntryKind::StepByStepError,
                                    QString::fromStdString(outcome.message));
            break;
    }
}
