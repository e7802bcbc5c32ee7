// The console's colours, named as the original toolkit names them, and the
// one way they are set and read: through each widget's palette, so that code
// and tests agree on what a widget shows.
#pragma once

#include <QColor>

class QWidget;

inline const QColor clWhite{255, 255, 255};
inline const QColor clSkyBlue{166, 202, 240};
inline const QColor clRed{255, 0, 0};
inline const QColor clGreen{0, 128, 0};
inline const QColor clGray{128, 128, 128};
inline const QColor clSilver{192, 192, 192};

// The system's colours: the application palette's Base, WindowText and Button.
QColor clWindow();
QColor clWindowText();
QColor clBtnFace();

// Font colour of a label or an edit. Only the active and inactive groups are
// set, so that a disabled label still draws dimmed.
void fijarColorFuente(QWidget* w, const QColor& c);
QColor colorFuente(const QWidget* w);

// Background of a label (painted) or of an edit.
void fijarColorFondo(QWidget* w, const QColor& c);
QColor colorFondo(const QWidget* w);
