// The readers go without the chart controls of the language component.
#include "UXMLLan.h"

const TXMLLanControlKind *XMLLanChartControls() { return nullptr; }
