// Controls that show a font setting of the configuration record.
#include "shell/ControlFuente.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {
// The text of the controls that show a font setting: edits, labels and buttons.
QString Texto_Control(const QWidget* c) {
    if (auto* e = qobject_cast<const QLineEdit*>(c)) return e->text();
    if (auto* l = qobject_cast<const QLabel*>(c)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) return b->text();
    // A widget of another kind has no text property that these helpers know, so its window title
    // is read; the setter below leaves such a widget's text alone.
    return c->windowTitle();
}
void Poner_Texto_Control(QWidget* c, const QString& t) {
    if (auto* e = qobject_cast<QLineEdit*>(c))
        e->setText(t);
    else if (auto* l = qobject_cast<QLabel*>(c))
        l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(c))
        b->setText(t);
}
}  // namespace

void Mostrar_Info_Fuente(const trInfoFuente& Info, QWidget* Control) {
    if (!Control) return;
    // This layout is what Info_Fuente_De_Control takes apart again: " Arial, 10" is cut at the
    // first comma, and trimming gives "Arial" and 10.
    Poner_Texto_Control(Control, QStringLiteral(" %1, %2").arg(Info.Nombre.Texto()).arg(int32_t(Info.Tamanio)));
    QFont f = Control->font();
    // Qt accepts only point sizes above zero, so with a size of 0 the text shows 0 and the control
    // keeps its current size.
    if (int32_t(Info.Tamanio) > 0) f.setPointSize(Info.Tamanio);
    Aplicar_Estilo_Fuente(f, Info.Estilo);
    Control->setFont(f);
    // Labels paint with WindowText, edits with Text and buttons with ButtonText. All three get the
    // same colour, so the reverse can read WindowText alone.
    QPalette p = Control->palette();
    p.setColor(QPalette::WindowText, Color_De_Windows(uint32_t(int32_t(Info.Color))));
    p.setColor(QPalette::Text, Color_De_Windows(uint32_t(int32_t(Info.Color))));
    p.setColor(QPalette::ButtonText, Color_De_Windows(uint32_t(int32_t(Info.Color))));
    Control->setPalette(p);
}

void Info_Fuente_De_Control(const QWidget* Control, trInfoFuente& Info) {
    if (!Control) return;
    const QString texto = Texto_Control(Control);
    const int coma = int(texto.indexOf(QLatin1Char(',')));
    const QString nombre = (coma < 0 ? texto : texto.left(coma)).trimmed();
    bool ok = false;
    const int tamanio = coma < 0 ? 0 : texto.mid(coma + 1).trimmed().toInt(&ok);
    const QFont& f = Control->font();
    // Without a comma ok stays false, so "Arial" gives size 8, as "Arial, x" does. The charset
    // can't be seen in a control, so Info's own is handed back.
    Asignar_Info_Fuente(Info, nombre, ok ? tamanio : 8, Estilo_De_Fuente(f),
                        Color_A_Windows(Control->palette().color(QPalette::WindowText)), Info.Charset);
}
