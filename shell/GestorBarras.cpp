// The bar manager's text: a JSON object naming the manager, its bars by name with caption and
// visibility, and for a main window the dock state of its bars.
#include "shell/GestorBarras.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QToolBar>

// Turns the toolbars of one window into a JSON text and back. Saving and restoring both start from
// the list that Barras gathers afresh from the window's children, so no bar is remembered between
// calls. A bar's object name joins a saved entry to a live bar, and the manager's own name,
// written into the text, must match when it is read back. Dock positions exist for a QMainWindow
// alone and travel as base64.
tGestorBarras::tGestorBarras(QWidget* Ventana, const QString& Nombre) : QObject(Ventana), m_ventana(Ventana) {
    setObjectName(Nombre);
}

QList<QToolBar*> tGestorBarras::Barras() const {
    QList<QToolBar*> r;
    // A bar without an object name could not be found again in a saved text, so it is left out.
    // The window() test drops bars that are descendants but sit in another top-level window.
    for (QToolBar* b : m_ventana->findChildren<QToolBar*>())
        if (!b->objectName().isEmpty() && b->window() == m_ventana->window()) r << b;
    return r;
}

int tGestorBarras::Num_Items() const {
    int n = 0;
    for (QToolBar* b : Barras()) n += int(b->actions().size());
    return n;
}

QString tGestorBarras::Guardar_Layout() const {
    QJsonObject o;
    o[QStringLiteral("manager")] = objectName();
    QJsonArray barras;
    for (QToolBar* b : Barras()) {
        QJsonObject j;
        j[QStringLiteral("name")] = b->objectName();
        j[QStringLiteral("caption")] = b->windowTitle();
        // isHidden looks at the bar's own state, so a bar is not saved as hidden merely because
        // its window is not on screen.
        j[QStringLiteral("visible")] = !b->isHidden();
        barras.append(j);
    }
    o[QStringLiteral("bars")] = barras;
    if (auto* p = qobject_cast<QMainWindow*>(m_ventana))
        o[QStringLiteral("dock")] = QString::fromLatin1(p->saveState().toBase64());
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}

bool tGestorBarras::Restaurar_Layout(const QString& Texto) {
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(Texto.toUtf8(), &e);
    if (e.error != QJsonParseError::NoError || !d.isObject()) return false;
    const QJsonObject o = d.object();
    if (o.value(QStringLiteral("manager")).toString() != objectName() || !o.value(QStringLiteral("bars")).isArray())
        return false;
    QByteArray dock;
    if (o.value(QStringLiteral("dock")).isString()) {
        const auto r = QByteArray::fromBase64Encoding(o.value(QStringLiteral("dock")).toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!r) return false;
        dock = *r;
    }
    // restoreState shows and hides bars itself, so it runs before the loop, whose flags then have
    // the last word. A text without dock state skips this step.
    if (auto* p = qobject_cast<QMainWindow*>(m_ventana); p && !dock.isEmpty() && !p->restoreState(dock)) return false;
    const QList<QToolBar*> barras = Barras();
    const bool principal = qobject_cast<QMainWindow*>(m_ventana) != nullptr;
    for (const QJsonValue& v : o.value(QStringLiteral("bars")).toArray()) {
        const QJsonObject j = v.toObject();
        for (QToolBar* b : barras) {
            // A saved entry with no live bar is passed over, and a live bar without an entry stays
            // as it is.
            if (b->objectName() != j.value(QStringLiteral("name")).toString()) continue;
            if (j.value(QStringLiteral("caption")).isString()) b->setWindowTitle(j.value(QStringLiteral("caption")).toString());
            // In a dialog a bar's visibility follows the window's own options (the title bar's).
            if (principal && j.value(QStringLiteral("visible")).isBool()) b->setVisible(j.value(QStringLiteral("visible")).toBool());
        }
    }
    return true;
}
