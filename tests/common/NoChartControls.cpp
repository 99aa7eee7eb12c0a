// Builds of the non-GUI units alone (sanitizer tests, fuzz targets) go
// without the chart controls of the language component.
#include "UXMLLan.h"

const TXMLLanControlKind *XMLLanChartControls() { return nullptr; }
