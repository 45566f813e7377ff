#include "workspace/equation_solver.h"

// filled in by the step-by-step/plot work
void EquationSolver::solve_and_plot() {}
void EquationSolver::open_circle_solver() {}
void EquationSolver::open_3d_plot() {}
