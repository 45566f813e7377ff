#include "workspace/equation_solver.h"

// filled in by the step-by-step/plot work
void EquationSolver::step_by_step_solution() {}
