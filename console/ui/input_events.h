// What counts as the operator's input among Qt's events: the clicks, keys,
// wheel turns and touches that a window must not act on while it is busy.
// One list for every filter that holds input back (a library call under
// way, a replay in the history window).
#pragma once

#include <QEvent>

inline bool esEntrada(QEvent::Type t) {
    switch (t) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}
