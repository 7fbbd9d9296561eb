// Font settings of the configuration record.
#include "shell/InfoFuente.h"

// Converts font settings between the fixed-size record, a Qt font with its separate colour, and a
// control that displays them. Asignar_Info_Fuente does all the writing to the record. Showing a
// setting puts name and size in the control's text, style in its font and colour in its palette;
// reading it back takes each from that same place, so the two directions must agree on the text's
// format.
void Asignar_Info_Fuente(trInfoFuente& Info, const QString& Nombre, int Tamanio, uint8_t Estilo, uint32_t Color,
                         uint8_t Charset) {
    Info.Nombre = Nombre.left(50);
    Info.Tamanio = Tamanio;
    Info.Estilo = Estilo;
    Info.Color = int32_t(Color);
    Info.Charset = Charset;
}

trInfoFuente Crear_Info_Fuente(const QString& Nombre, int Tamanio, uint8_t Estilo, uint32_t Color, uint8_t Charset) {
    // The braces zero the reserved bytes, which the assignment below never writes.
    trInfoFuente r{};
    Asignar_Info_Fuente(r, Nombre, Tamanio, Estilo, Color, Charset);
    return r;
}

#include <QLineEdit>
#include <QLabel>
#include <QAbstractButton>
#include <QWidget>

namespace {
uint8_t Estilo_De_Fuente(const QFont& f) {
    // Bold and underlined gives 1 | 4 = 5.
    return uint8_t((f.bold() ? fsNegrita : 0) | (f.italic() ? fsCursiva : 0) | (f.underline() ? fsSubrayado : 0) |
                   (f.strikeOut() ? fsTachado : 0));
}
void Aplicar_Estilo(QFont& f, uint8_t e) {
    f.setBold(e & fsNegrita);
    f.setItalic(e & fsCursiva);
    f.setUnderline(e & fsSubrayado);
    f.setStrikeOut(e & fsTachado);
}
// The text of the controls that show a font setting: edits, labels and buttons.
QString Texto_Control(const QWidget* c) {
    if (auto* e = qobject_cast<const QLineEdit*>(c)) return e->text();
    if (auto* l = qobject_cast<const QLabel*>(c)) return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(c)) return b->text();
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

// Red is the lowest byte: 0x000080FF gives red 255, green 128, blue 0. The top byte is ignored.
QColor Color_De_Windows(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
uint32_t Color_A_Windows(const QColor& c) {
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

void Fuente_A_Info(const QFont* Fuente, const QColor& Color, trInfoFuente& Info) {
    if (!Fuente) return;
    // Charset is handed back to itself, since a Qt font has none to offer. A font sized in pixels
    // reports -1 points, which is stored as it is and skipped when the setting is applied.
    Asignar_Info_Fuente(Info, Fuente->family(), Fuente->pointSize(), Estilo_De_Fuente(*Fuente),
                        Color_A_Windows(Color), Info.Charset);
}

void Info_A_Fuente(const trInfoFuente& Info, QFont* Fuente, QColor* Color) {
    if (Fuente) {
        Fuente->setFamily(Info.Nombre.Texto());
        // Qt accepts only sizes above zero; otherwise the font keeps the size it had.
        if (int32_t(Info.Tamanio) > 0) Fuente->setPointSize(Info.Tamanio);
        Aplicar_Estilo(*Fuente, Info.Estilo);
    }
    if (Color) *Color = Color_De_Windows(uint32_t(int32_t(Info.Color)));
}

void Mostrar_Info_Fuente(const trInfoFuente& Info, QWidget* Control) {
    if (!Control) return;
    Poner_Texto_Control(Control, QStringLiteral(" %1, %2").arg(Info.Nombre.Texto()).arg(int32_t(Info.Tamanio)));
    // The family is not applied to the control: the name appears only in its text.
    QFont f = Control->font();
    if (int32_t(Info.Tamanio) > 0) f.setPointSize(Info.Tamanio);
    Aplicar_Estilo(f, Info.Estilo);
    Control->setFont(f);
    QPalette p = Control->palette();
    // Labels, edits and buttons draw their text with different palette roles, so all three are
    // set; Info_Fuente_De_Control reads WindowText back.
    p.setColor(QPalette::WindowText, Color_De_Windows(uint32_t(int32_t(Info.Color))));
    p.setColor(QPalette::Text, Color_De_Windows(uint32_t(int32_t(Info.Color))));
    p.setColor(QPalette::ButtonText, Color_De_Windows(uint32_t(int32_t(Info.Color))));
    Control->setPalette(p);
}

void Info_Fuente_De_Control(const QWidget* Control, trInfoFuente& Info) {
    if (!Control) return;
    const QString texto = Texto_Control(Control);
    // " Arial, 10" splits at the first comma into "Arial" and 10. Without a comma the whole text
    // is the name, and a missing or unreadable size becomes 8.
    const int coma = int(texto.indexOf(QLatin1Char(',')));
    const QString nombre = (coma < 0 ? texto : texto.left(coma)).trimmed();
    bool ok = false;
    const int tamanio = coma < 0 ? 0 : texto.mid(coma + 1).trimmed().toInt(&ok);
    const QFont& f = Control->font();
    Asignar_Info_Fuente(Info, nombre, ok ? tamanio : 8, Estilo_De_Fuente(f),
                        Color_A_Windows(Control->palette().color(QPalette::WindowText)), Info.Charset);
}
