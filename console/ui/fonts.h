// The layout is measured for "MS Sans Serif" and "Courier New"; neither exists
// here, so they are served by the metric-close Liberation fonts.
#pragma once

class QFont;

void instalarFuentes();

// "MS Sans Serif" 8 points: 11 pixels at 96 dots per inch.
QFont fuenteSans(bool negrita = false);
// "Courier New" 8 points.
QFont fuenteMono();
