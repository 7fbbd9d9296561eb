// Windows checked for cut texts and kept as pictures.
#include "tests/common/RecortesVentana.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

// Returns the first fault found, or an empty text when there is none. The window must be shown
// first: in a hidden one no child is visible, so nothing would be checked.
QString Recorte_Ventana(QWidget* Ventana) {
    const QRect dentro = Ventana->rect();
    for (QWidget* w : Ventana->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        // Children may be nested, so each position is mapped to the window's coordinates before it
        // is compared with the window's own rectangle.
        const QRect r(w->mapTo(Ventana, QPoint(0, 0)), w->size());
        const QString nombre = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                         : w->objectName();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // A button with only an icon has no text to cut.
            if (b->text().isEmpty()) continue;
            if (!dentro.contains(r)) return nombre + QStringLiteral(" lies outside the window");
            const QSize necesita = b->minimumSizeHint();
            if (r.width() < necesita.width() || r.height() < necesita.height())
                return QStringLiteral("%1 is %2x%3, its text needs %4x%5")
                    .arg(nombre)
                    .arg(r.width())
                    .arg(r.height())
                    .arg(necesita.width())
                    .arg(necesita.height());
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty()) continue;
            if (!dentro.contains(r)) return nombre + QStringLiteral(" lies outside the window");
            int alto = 0, ancho = 0;
            if (l->wordWrap() || (Qt::mightBeRichText(l->text()) && l->textFormat() != Qt::PlainText)) {
                // What the label itself needs at its width, as it lays its text out.
                alto = l->heightForWidth(l->width());
                // Wrapped text fits itself to the label's width, so only its height is checked;
                // rich text without wrapping needs its width as well.
                ancho = l->wordWrap() ? 0 : l->minimumSizeHint().width();
            } else {
                // A mnemonic's "&" is not drawn; a doubled one is, once.
                QString texto = l->text();
                // Doubled marks are set aside as \x01 while single ones are removed: "A && &B"
                // becomes "A \x01 B" and then "A & B".
                texto.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
                texto.replace(QLatin1Char('\x01'), QLatin1Char('&'));
                // The huge rectangle keeps the measure from being limited by the label's size, and
                // line breaks in the text still add height.
                const QRect t = l->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000),
                                                              Qt::AlignLeft | Qt::AlignTop, texto);
                alto = t.height();
                ancho = t.width();
            }
            // An exact fit passes.
            if (r.height() < alto || r.width() < ancho)
                return QStringLiteral("%1 is %2x%3, its text needs %4x%5")
                    .arg(nombre)
                    .arg(r.width())
                    .arg(r.height())
                    .arg(ancho)
                    .arg(alto);
        }
    }
    return QString();
}

// Does nothing unless TEVO_CAPTURAS names a folder. The picture is named after the running test,
// its data row and Sufijo, so two captures in one row need different suffixes to be kept apart.
void Capturar_Ventana(QWidget* Ventana, const QString& Sufijo) {
    const QString carpeta = qEnvironmentVariable("TEVO_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QString nombre = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag()) nombre += QLatin1Char('-') + QString::fromLatin1(QTest::currentDataTag());
    if (!Sufijo.isEmpty()) nombre += QLatin1Char('-') + Sufijo;
    // Each run of other characters becomes one dash, so a row's tag cannot add a folder to the
    // path: "a/b c" gives "a-b-c".
    nombre.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    Ventana->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}
