#pragma once

namespace orvendal {

class Module1;
class tcMaterias;

// The label images: one per subject name, one per distinct area, "Total Fallas" and the three
// fixed titles.
void downLabels(Module1& m, tcMaterias& materias);

}  // namespace orvendal
