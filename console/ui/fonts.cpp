/*
 * Maps the layout's original font names onto Liberation fonts once at start-up. It then builds the
 * two fonts the windows use at a fixed pixel size, so their size does not follow the screen's
 * density.
 */
#include "console/ui/fonts.h"

#include <QFont>

void instalarFuentes() {
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

QFont fuenteSans(bool negrita) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    f.setBold(negrita);
    return f;
}

QFont fuenteMono() {
    QFont f(QStringLiteral("Courier New"));
    f.setPixelSize(11);
    f.setBold(false);  // not the bold of the group box around it
    return f;
}
