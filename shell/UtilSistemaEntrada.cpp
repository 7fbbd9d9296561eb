// Uniform entry behaviour of the edit dialogs.
#include "shell/UtilSistemaEntrada.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/dbctrls/DBComboBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/DBRichEdit.h"
#include "platform/dbctrls/EnlaceDatos.h"
#include "platform/dbctrls/EventosControl.h"
#include "platform/spell/ResaltadorOrtografia.h"
#include "base/Avisos.h"
#include "base/InfoFuente.h"
#include "shell/UtilCorrector.h"
#include "base/UtilFechas.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

// ---- The text rules

bool Texto_Fecha_Vacio(const QString& Texto) {
    // An untouched date mask counts as empty in both its forms, with blanks or with underscores in
    // the digit places. Any other mixture goes on to be read as a date.
    return Texto.isEmpty() || Texto == QLatin1String("  /  /    ") || Texto == QLatin1String("__/__/____");
}

namespace {
// A part of a typed date or time: digits with blanks (of a mask) around them; -1 when unreadable.
int Leer_Parte(QString Parte, int Max_Cifras) {
    // Unfilled mask places at either end are trimmed away, so "_5" and "5_" both read as 5. One
    // between digits stays as a blank, and "1_25" gives -1.
    Parte.replace(QLatin1Char('_'), QLatin1Char(' '));
    Parte = Parte.trimmed();
    // The length limit also keeps toInt() far from overflow. Signs fail the digit test below, so
    // -1 cannot be confused with a typed number.
    if (Parte.isEmpty() || Parte.size() > Max_Cifras) return -1;
    for (QChar c : Parte)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    return Parte.toInt();
}
}  // namespace

tFechaLeida Leer_Texto_Fecha(const QString& Texto, bool Mes_Primero) {
    tFechaLeida r;
    if (Texto_Fecha_Vacio(Texto)) {
        r.Resultado = tLectura::Vacia;
        return r;
    }
    const QStringList partes = Texto.split(QLatin1Char('/'));
    // Exactly two slashes are needed. An early return leaves the result as the structure starts
    // out, neither Vacia nor Valida.
    if (partes.size() != 3) return r;
    const int a = Leer_Parte(partes[0], 2), b = Leer_Parte(partes[1], 2), c = Leer_Parte(partes[2], 4);
    if (a < 0 || b < 0 || c < 0) return r;
    int anio = c;
    // The digits are counted in the text, not taken from the value: "25" and "25__" are completed
    // with a century, while "0025" has four digits and stays the year 25.
    const int cifras_anio = int(partes[2].trimmed().remove(QLatin1Char('_')).size());
    if (cifras_anio <= 2) {
        // Two-digit years fall within the 50 years before and after today.
        const int pivote = QDate::currentDate().year() - 50;
        // With a current year of 2025 the pivot is 1975 and the first guess is 1900 plus the typed
        // number. "80" gives 1980 and stays; "30" gives 1930, which lies before the pivot, and
        // becomes 2030. The outcome is between the pivot and 99 years after it.
        anio = (pivote / 100) * 100 + c;
        if (anio < pivote) anio += 100;
    }
    // "03/04/2025" is 3 April, or 4 March when the month comes first. The order comes from the
    // caller, not from the text, and QDate then rejects days such as 31 February.
    const QDate f = Mes_Primero ? QDate(anio, a, b) : QDate(anio, b, a);
    if (!f.isValid()) return r;
    r.Resultado = tLectura::Valida;
    r.Fecha = f;
    return r;
}

tDuracionLeida Leer_Texto_Duracion(const QString& Texto) {
    tDuracionLeida r;
    // The underscores are dropped here for the reading, but the position check below works on the
    // original text, since removing them would hide a gap inside a number.
    const QString limpio = QString(Texto).remove(QLatin1Char('_')).trimmed();
    if (limpio.isEmpty() || limpio == QLatin1String(":")) {
        r.Resultado = tLectura::Vacia;
        return r;
    }
    // A right-aligned minute number may start with a blank (a mask's unfilled place counts as
    // one); a blank anywhere else in "mm:ss" splits the number and makes the entry invalid.
    const QString inicio = QString(Texto.left(5)).replace(QLatin1Char('_'), QLatin1Char(' '));
    const int blancos = int(inicio.count(QLatin1Char(' ')));
    // " 5:30" and "_5:30" pass and read as 5 minutes 30 seconds. "5_:30" is refused, although
    // without its underscore it would look the same. The count is tested first, so at(0) is
    // reached only when there is a character.
    if (blancos > 1 || (blancos == 1 && inicio.at(0) != QLatin1Char(' '))) return r;
    // The text is read as a time of day after "0:": minutes, then seconds.
    const QStringList partes = QString(QStringLiteral("0:") + limpio).split(QLatin1Char(':'));
    // The prefix ensures at least two parts: "12" gives "0:12" and no seconds, "12:30" gives three
    // parts. A second colon in the entry makes four and is refused.
    if (partes.size() < 2 || partes.size() > 3) return r;
    for (const QString& p : partes)
        if (p.contains(QLatin1Char(' '))) return r;
    const int minutos = Leer_Parte(partes[1], 2);
    // Seconds may be left out together with their colon. "12:" has an empty third part, which
    // reads as -1 and makes the entry invalid.
    const int segundos = partes.size() == 3 ? Leer_Parte(partes[2], 2) : 0;
    if (minutos < 0 || segundos < 0 || minutos > 59 || segundos > 59) return r;
    r.Resultado = tLectura::Valida;
    // The hour is fixed at 0, so the longest duration that can be typed is 59:59.
    r.Duracion = QTime(0, minutos, segundos);
    return r;
}

QString Texto_Duracion(const QTime& Duracion) {
    // A duration of zero is shown as blank, just like a missing one, so the two cannot be told
    // apart on the screen.
    if (!Duracion.isValid() || Duracion == QTime(0, 0)) return QString();
    // Both parts are padded to two digits to fill the places of the edit mask: 5 minutes 7 seconds
    // gives "05:07".
    return QStringLiteral("%1:%2")
        .arg(Duracion.minute(), 2, 10, QLatin1Char('0'))
        .arg(Duracion.second(), 2, 10, QLatin1Char('0'));
}

// The units digit holds the decimals and the tens digit the sign permission: 2 decimals with
// negatives give 12. Decimales must stay within 0 to 9, because 10 without negatives would give
// the same number as 0 with them. Filtrar_Tecla_Numero takes the two apart again.
int Tag_Numero(int Decimales, bool Negativos) { return Decimales + 10 * (Negativos ? 1 : 0); }

tTeclaNumero Filtrar_Tecla_Numero(const QString& Texto, int Posicion, int Tag, QChar Tecla, QChar Separador) {
    tTeclaNumero r;
    r.Caracter = Tecla;
    // The tests work on the text as it is before the key is inserted, with Posicion as the place
    // where it would go.
    const bool con_signo = Texto.contains(QLatin1Char('-')) || Texto.contains(QLatin1Char('+'));
    // Control characters such as backspace and Enter pass whatever the text holds.
    if (Tecla.unicode() <= 31) {
        r.Aceptada = true;
    } else if (Tecla == Separador || Tecla == QLatin1Char('.')) {
        r.Aceptada = Tag % 10 != 0 && !Texto.contains(Separador) && !(Posicion == 0 && con_signo);
        r.Caracter = Separador;
    } else if (Tecla == QLatin1Char('+') || Tecla == QLatin1Char('-')) {
        // A sign needs a tag of 10 or more and may only be the first character, once.
        r.Aceptada = Tag >= 10 && Posicion == 0 && !con_signo;
    } else if (Tecla >= QLatin1Char('0') && Tecla <= QLatin1Char('9')) {
        // A digit at position 0 would land in front of an existing sign, turning "-5" into "1-5".
        r.Aceptada = !(Posicion == 0 && con_signo);
    }
    return r;
}

QString Paso_Flecha_Hora(const QString& Texto, int Posicion, bool Arriba, bool Formato_12_Horas) {
    int inicio, maximo;
    // The text is laid out as two digits, a colon and two digits. With the cursor on place 2 or
    // after place 4 there is no number to step, and the text comes back unchanged.
    if (Posicion == 0 || Posicion == 1) {
        inicio = 0;
        maximo = Formato_12_Horas ? 12 : 23;
    } else if (Posicion == 3 || Posicion == 4) {
        inicio = 3;
        maximo = 59;
    } else {
        return Texto;
    }
    if (Texto.size() < inicio + 2) return Texto;
    // A pair that is still blank or unreadable counts as 0, so Up turns "__" into "01" and Down
    // into "00".
    int n = Leer_Parte(Texto.mid(inicio, 2), 2);
    if (n < 0) n = 0;
    // Stepping stops at the limits and does not wrap round or carry into the other pair: 59 stays
    // 59 on Up. A typed number above the maximum is not cut, but it can only go down.
    if (Arriba && n < maximo)
        ++n;
    else if (!Arriba && n > 0)
        --n;
    QString r = Texto;
    // Two characters replace two, so the text keeps its length and the caller can put the cursor
    // back where it was.
    r.replace(inicio, 2, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    return r;
}

tNumeroLeido Leer_Texto_Real(const QString& Texto, QChar Separador) {
    tNumeroLeido r;
    QString t = Texto.trimmed();
    if (t.isEmpty()) {
        r.Resultado = tLectura::Vacia;
        return r;
    }
    if (Separador != QLatin1Char('.')) {
        // Where the separator is not the point, a point is refused rather than guessed at: "1.234"
        // could be meant as a thousands group or as a decimal number.
        if (t.contains(QLatin1Char('.'))) return r;
        t.replace(Separador, QLatin1Char('.'));
    }
    bool ok = false;
    // The text now has a point as its separator, which is what the C locale reads whatever the
    // user's locale is. Two commas, as in "1,2,3", have become two points and fail here.
    r.Real = QLocale::c().toDouble(t, &ok);
    if (ok) r.Resultado = tLectura::Valida;
    return r;
}

tNumeroLeido Leer_Texto_Entero(const QString& Texto) {
    tNumeroLeido r;
    const QString t = Texto.trimmed();
    if (t.isEmpty()) {
        r.Resultado = tLectura::Vacia;
        return r;
    }
    bool ok = false;
    // A number beyond 64 bits clears ok just as stray characters do, so it ends up as invalid and
    // not as a truncated value.
    r.Entero = t.toLongLong(&ok);
    if (ok) r.Resultado = tLectura::Valida;
    return r;
}

// ---- Unit state

namespace {
// Entrar_Control reads this at each entry, so a new colour shows from the next control that gets
// the focus.
QColor g_color_foco = Color_De_Windows(0xFFFFE0);
// One control has the focus at a time: its colour before it was painted, and the display format
// lifted from its numeric field.
QColor g_color_anterior;
// Has a meaning only while g_edit_formato points to the edit it was taken from; both are set and
// cleared together.
QString g_formato;
// Becomes null by itself if the edit is destroyed while it has the focus, so Salir_Control then
// leaves the format alone.
QPointer<tDBEdit> g_edit_formato;
// The control that is to get the focus back after a failed check, set by Salir_Control and cleared
// when its timer fires.
QPointer<QWidget> g_foco_pendiente;

QChar Separador_Decimal() {
    const QString s = QLocale().decimalPoint();
    return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}

QLineEdit* Edicion_De(QWidget* Control) {
    if (auto* e = qobject_cast<QLineEdit*>(Control)) return e;
    // A combo box that cannot be typed into has no line edit, so this gives null for it too.
    if (auto* c = qobject_cast<QComboBox*>(Control)) return c->lineEdit();
    return nullptr;
}

void Aviso_Evento_Asignado(const QString& Evento, const QWidget* Control) {
    Avisar(QString(),
           QStringLiteral("The event \"%1\" is already assigned to the control \"%2\"").arg(Evento, Control->objectName()),
           taError);
}

// The edit's field, or null after the closed-dataset box.
tCampo* Campo_Abierto(tDBEdit* Edit) {
    // A null edit gives null in silence; the warning is for an edit that exists but has no field.
    // In both cases the assigning functions stop before changing anything.
    tCampo* c = Edit ? Edit->Field() : nullptr;
    if (!c && Edit)
        Avisar(QStringLiteral("Error"),
               QStringLiteral("The database of the field %1 is closed.\nNo error check can be assigned to the field")
                   .arg(Edit->objectName()),
               taAdvertencia);
    return c;
}

void Poner_Requerido(tCampo& Campo, bool Vacio_Permitido) {
    // The flag is only ever raised: a field already marked as required stays so even when the
    // caller allows empty values.
    if (!Campo.Required) Campo.Required = !Vacio_Permitido;
}

bool Es_Numerico(tTipoCampo T) {
    switch (T) {
        case tTipoCampo::Smallint:
        case tTipoCampo::Integer:
        case tTipoCampo::Largeint:
        case tTipoCampo::AutoInc:
        case tTipoCampo::Float:
        case tTipoCampo::Currency: return true;
        default: return false;
    }
}

// The data-aware controls' link, for the tests of read-only and browsing.
tEnlaceDatos* Enlace_De(QWidget* Control) {
    // The rich edit has no branch here, so Es_Editable and Asignar_Eventos_Foco test it on their
    // own.
    if (auto* c = qobject_cast<tDBEdit*>(Control)) return c->Enlace();
    if (auto* c = qobject_cast<tDBComboBox*>(Control)) return c->Enlace();
    if (auto* c = qobject_cast<tDBLookupComboBox*>(Control)) return c->Enlace();
    if (auto* c = qobject_cast<tDBMemo*>(Control)) return c->Enlace();
    return nullptr;
}

bool Solo_Lectura(QWidget* Control) {
    // For a linked control the link's setting decides, and the widget's own flag is not consulted.
    // Controls that match no case below, such as a plain combo box, count as writable.
    if (tEnlaceDatos* e = Enlace_De(Control)) return e->ReadOnly();
    if (auto* c = qobject_cast<QLineEdit*>(Control)) return c->isReadOnly();
    if (auto* c = qobject_cast<QTextEdit*>(Control)) return c->isReadOnly();
    if (auto* c = qobject_cast<QPlainTextEdit*>(Control)) return c->isReadOnly();
    if (auto* c = qobject_cast<QAbstractSpinBox*>(Control)) return c->isReadOnly();
    return false;
}

bool Es_Editable(QWidget* Control) {
    if (!Control->isEnabled()) return false;
    if (tEnlaceDatos* e = Enlace_De(Control)) {
        if (e->ReadOnly()) return false;
        tDataset* d = e->DataSet();
        // A dataset that is only being browsed makes its controls count as not editable, so they
        // get no focus colour. A linked control without a dataset counts as editable.
        return !d || d->State() != dsBrowse;
    }
    if (auto* r = qobject_cast<tDBRichEdit*>(Control)) return !r->isReadOnly();
    return !Solo_Lectura(Control);
}

bool Con_Corrector(QWidget* Control) {
    // Passwords and masked entries are not prose, so line edits of those kinds are left out.
    if (auto* e = qobject_cast<QLineEdit*>(Control))
        return e->echoMode() == QLineEdit::Normal && e->inputMask().isEmpty();
    return qobject_cast<QTextEdit*>(Control) || qobject_cast<QPlainTextEdit*>(Control);
}

void Dar_Texto(QLineEdit* Edit, const QString& Texto, int Posicion) {
    if (auto* d = qobject_cast<tDBEdit*>(Edit))
        d->Escribir_Texto(Texto);
    else
        Edit->setText(Texto);
    // Set last, because setText() moves the cursor to the end.
    Edit->setCursorPosition(Posicion);
}
}  // namespace

void Usar_Color_Foco(const QColor& Color) { g_color_foco = Color; }
QColor Color_Foco() { return g_color_foco; }

QColor Color_Control(const QWidget* Control) { return Control->palette().color(QPalette::Base); }

void Poner_Color_Control(QWidget* Control, const QColor& Color) {
    // A dialog coloured again for the same mode at each run keeps its controls' own palettes:
    // setting one, even to the colours it holds, resolves it again for the control and its
    // children and has them drawn anew.
    const bool combo = qobject_cast<QComboBox*>(Control) != nullptr;
    // A control that merely inherits its palette does not take this short cut: it gets a palette
    // of its own even when the colours match.
    if (Control->testAttribute(Qt::WA_SetPalette)) {
        const QPalette& actual = Control->palette();
        bool igual = true;
        // The three groups are compared because setColor() without a group, as used below, writes
        // to all of them.
        for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            igual = igual && actual.color(g, QPalette::Base) == Color && (!combo || actual.color(g, QPalette::Button) == Color);
        if (igual) return;
    }
    // Starting from the control's present palette keeps its other colours, such as the text's.
    QPalette p = Control->palette();
    p.setColor(QPalette::Base, Color);
    // A drop-down list that cannot be typed into paints its face in the button colour.
    if (combo) p.setColor(QPalette::Button, Color);
    Control->setPalette(p);
}

// ---- The event sink

tClaseAux& ClaseAux() {
    // Created on first use and shared by all the controls. The handlers capture nothing and come
    // back here, so the date order, the 12-hour setting and the result of the last check are
    // common to the whole program.
    static tClaseAux sink;
    return sink;
}

bool tClaseAux::Verificar_Fecha(tCampo& Campo, const QString& Texto) {
    // Each check sets this flag besides returning its result. The return value goes to whoever
    // called the handler; the flag waits until Salir_Control reads it and decides whether the
    // focus must go back.
    Verificacion_Correcta = true;
    const tFechaLeida f = Leer_Texto_Fecha(Texto, Mes_Primero);
    switch (f.Resultado) {
        case tLectura::Valida:
            // A date and time field gets the date at midnight; other types get the bare date.
            Campo.SetValue(Campo.DataType == tTipoCampo::DateTime ? QVariant(QDateTime(f.Fecha, QTime(0, 0)))
                                                                  : QVariant(f.Fecha));
            return true;
        case tLectura::Vacia:
            if (Campo.Required) {
                // The field is not touched on a refusal, so it keeps the value it had before the
                // edit.
                Verificacion_Correcta = false;
                Avisar(QString(), QStringLiteral("The date field cannot be empty"), taAdvertencia);
                return false;
            }
            Campo.Clear();
            return true;
        case tLectura::Invalida: break;
    }
    Verificacion_Correcta = false;
    Avisar(QString(), QStringLiteral("\"%1\" is not a valid date").arg(Texto), taAdvertencia);
    return false;
}

bool tClaseAux::Verificar_Duracion(tCampo& Campo, const QString& Texto) {
    // The flag follows the same pattern as for dates: true at the start, false only on the way out
    // through the warning.
    Verificacion_Correcta = true;
    const tDuracionLeida d = Leer_Texto_Duracion(Texto);
    switch (d.Resultado) {
        case tLectura::Vacia: Campo.Clear(); return true;
        case tLectura::Valida: Campo.SetValue(d.Duracion); return true;
        case tLectura::Invalida: break;
    }
    Verificacion_Correcta = false;
    Avisar(QString(), QStringLiteral("\"%1\" is not a valid time").arg(Texto), taAdvertencia);
    return false;
}

QString tClaseAux::Mostrar_Duracion(const tCampo& Campo) {
    const QVariant v = Campo.Value();
    if (!v.isValid() || v.isNull()) return QString();
    // A field may hold the duration inside a date and time; then only its time part counts.
    if (v.metaType().id() == QMetaType::QDateTime) return Texto_Duracion(v.toDateTime().time());
    return Texto_Duracion(v.toTime());
}

void tClaseAux::Tecla_Hora(QWidget* Control, QChar& Tecla) {
    auto* e = qobject_cast<QLineEdit*>(Control);
    // With the 24-hour format there is no AM/PM part to look after, and the key goes through
    // unchanged.
    if (!e || e->isReadOnly() || !Formato_12_Horas) return;
    const int posicion = e->cursorPosition();
    if (posicion < 6) {
        // A null character tells the caller that the key is used up; the key handlers here share
        // this convention.
        if (Tecla == QLatin1Char(' ')) Tecla = QChar();
        return;
    }
    const QChar tecla = Tecla.toUpper();
    // From place 6 on, each key is consumed before it is examined. Only the designator written
    // below can change that part of the text.
    Tecla = QChar();
    const QString am = QLocale().amText(), pm = QLocale().pmText();
    if (am.isEmpty() || pm.isEmpty()) return;
    const QString texto = qobject_cast<tDBEdit*>(e) ? static_cast<tDBEdit*>(e)->Texto_Editado() : e->text();
    QString designador;
    if (tecla == am.at(0).toUpper())
        designador = am;
    else if (tecla == pm.at(0).toUpper())
        designador = pm;
    else if (tecla == QLatin1Char(' '))
        designador = texto.size() > 6 && texto.at(6).toUpper() == am.at(0).toUpper() ? pm : am;
    else
        return;
    // The first six characters, the time and the blank after it, are kept. The cursor goes back to
    // the designator, so the next key acts on it again.
    Dar_Texto(e, texto.left(6) + designador, 6);
}

void tClaseAux::Tecla_Flecha_Hora(QWidget* Control, int Tecla) {
    auto* e = qobject_cast<QLineEdit*>(Control);
    if (!e || e->isReadOnly() || (Tecla != Qt::Key_Up && Tecla != Qt::Key_Down)) return;
    const int posicion = e->cursorPosition();
    if (Formato_12_Horas && posicion >= 6) {
        // Either arrow on the designator acts like a blank and switches it. The local variable is
        // needed because Tecla_Hora takes the key by reference and empties it.
        QChar blanco(QLatin1Char(' '));
        Tecla_Hora(Control, blanco);
        return;
    }
    const QString texto = qobject_cast<tDBEdit*>(e) ? static_cast<tDBEdit*>(e)->Texto_Editado() : e->text();
    const QString nuevo = Paso_Flecha_Hora(texto, posicion, Tecla == Qt::Key_Up, Formato_12_Horas);
    // At a limit the text does not change, and the edit is then not written to at all.
    if (nuevo != texto) Dar_Texto(e, nuevo, posicion);
}

void tClaseAux::Tecla_Numero(QWidget* Control, QChar& Tecla) {
    QLineEdit* e = Edicion_De(Control);
    QString texto;
    int posicion = 0;
    if (e) {
        texto = e->text();
        posicion = e->cursorPosition();
    } else if (auto* c = qobject_cast<QComboBox*>(Control)) {
        // Without a line edit there is no cursor, so the key is judged as if typed at the start of
        // the current text.
        texto = c->currentText();
    }
    const tTeclaNumero r =
        Filtrar_Tecla_Numero(texto, posicion, Control->property("Tag").toInt(), Tecla, Separador_Decimal());
    // The character may differ from the one typed, since a point can have become the local
    // separator; a refused key is emptied.
    Tecla = r.Aceptada ? r.Caracter : QChar();
}

bool tClaseAux::Verificar_Real(tCampo& Campo, const QString& Texto) {
    // The same separator as in the key filter, so what could be typed can also be read.
    const tNumeroLeido n = Leer_Texto_Real(Texto, Separador_Decimal());
    if (n.Resultado == tLectura::Invalida) {
        Verificacion_Correcta = false;
        Avisar(QStringLiteral("Error"), QStringLiteral("\"%1\" is not a valid floating point value").arg(Texto),
               taAdvertencia);
        return false;
    }
    Verificacion_Correcta = true;
    // An empty text stores a null value, not 0.
    Campo.SetValue(n.Resultado == tLectura::Vacia ? QVariant() : QVariant(n.Real));
    return true;
}

bool tClaseAux::Verificar_Entero(tCampo& Campo, const QString& Texto) {
    const tNumeroLeido n = Leer_Texto_Entero(Texto);
    // Covers numbers too large for 64 bits as well as text that is not a whole number; the field
    // then keeps its old value.
    if (n.Resultado == tLectura::Invalida) {
        Verificacion_Correcta = false;
        Avisar(QStringLiteral("Error"), QStringLiteral("\"%1\" is not a valid integer value").arg(Texto),
               taAdvertencia);
        return false;
    }
    Verificacion_Correcta = true;
    Campo.SetValue(n.Resultado == tLectura::Vacia ? QVariant() : QVariant(n.Entero));
    return true;
}

void tClaseAux::Entrar(QWidget* Control) { Entrar_Control(Control); }
void tClaseAux::Salir(QWidget* Control) { Salir_Control(Control); }

void tClaseAux::Intro_Combo(QWidget* Control, QChar& Tecla) {
    if (Tecla != QChar(13)) return;
    // The list is closed before the click handler runs, so a dialog or message opened there does
    // not compete with an open popup.
    if (auto* c = qobject_cast<QComboBox*>(Control)) c->hidePopup();
    tEventosControl::De(Control).Click();
    Tecla = QChar();
}

// ---- Assigning the handlers

void Asignar_Control_Fecha(tDBEdit* Edit, bool Vacio_Permitido) {
    tCampo* c = Campo_Abierto(Edit);
    if (!c) return;
    // Replaces a check that is already there, unlike the display handler below and the handlers of
    // the other assigning functions, which leave an existing one in place.
    Edit->OnSetText = [](tCampo& Campo, const QString& Texto) { return ClaseAux().Verificar_Fecha(Campo, Texto); };
    // The field shows its date the way it is typed.
    if (!Edit->OnGetText)
        Edit->OnGetText = [](const tCampo& Campo) {
            return Campo.IsNull() ? QString() : Campo.AsDate().toString(Formato_Fecha_Corta);
        };
    Poner_Requerido(*c, Vacio_Permitido);
    // The zeros in the mask stand for optional digits, so an incomplete date can still leave the
    // edit and is then judged by Verificar_Fecha.
    Edit->setInputMask(QStringLiteral("00/00/0000;_"));
    // Comes last so that the value is shown again with the new display handler and mask.
    Edit->Refrescar();
}

void Asignar_Control_Duracion(tDBEdit* Edit, bool Vacio_Permitido) {
    tCampo* c = Campo_Abierto(Edit);
    if (!c) return;
    // Handlers the dialog has set before this call win; this applies to the display and key
    // handlers below too.
    if (!Edit->OnSetText)
        Edit->OnSetText = [](tCampo& Campo, const QString& Texto) {
            return ClaseAux().Verificar_Duracion(Campo, Texto);
        };
    if (!Edit->OnGetText) Edit->OnGetText = [](const tCampo& Campo) { return ClaseAux().Mostrar_Duracion(Campo); };
    tEventosControl& ev = tEventosControl::De(Edit);
    if (!ev.OnKeyPress) ev.OnKeyPress = [](QWidget* W, QChar& T) { ClaseAux().Tecla_Hora(W, T); };
    // The arrows are handled on release, apart from the characters, which are filtered on press.
    if (!ev.OnKeyUp) ev.OnKeyUp = [](QWidget* W, int T) { ClaseAux().Tecla_Flecha_Hora(W, T); };
    Poner_Requerido(*c, Vacio_Permitido);
    Edit->setInputMask(QStringLiteral("00:00;_"));
    // Measured once with the present font; a font set later does not change the width.
    Edit->setFixedWidth(QFontMetrics(Edit->font()).horizontalAdvance(QStringLiteral("HH:MM  ")));
    Edit->Refrescar();
}

void Alinear_Campo(tDBEdit* Edit, Qt::Alignment Alineacion) {
    tCampo* campo = Edit ? Edit->Field() : nullptr;
    if (!campo) return;
    // The field keeps the horizontal alignment only; the vertical centring is added for the edit.
    campo->Alignment = Alineacion;
    Edit->setAlignment(Alineacion | Qt::AlignVCenter);
}

void Asignar_Control_Numero(QLineEdit* Edit, int Decimales, bool Negativos) {
    if (!Edit) return;
    auto* db = qobject_cast<tDBEdit*>(Edit);
    tCampo* c = nullptr;
    if (db) {
        c = Campo_Abierto(db);
        // Without a field nothing is assigned, not even the key filter. A plain line edit skips
        // this block and gets the filter but no check of the finished number.
        if (!c) return;
        // A text field with a mask of its own keeps its own rules.
        if (!Es_Numerico(c->DataType) && !db->inputMask().isEmpty()) return;
    }
    // Set at each call, even when the handlers are already in place: the filter reads the property
    // at every key, so a second call changes what may be typed.
    Edit->setProperty("Tag", Tag_Numero(Decimales, Negativos));
    tEventosControl& ev = tEventosControl::De(Edit);
    if (!ev.OnKeyPress) ev.OnKeyPress = [](QWidget* W, QChar& T) { ClaseAux().Tecla_Numero(W, T); };
    // Whether the number is checked as real or whole is settled here, at assignment. A handler
    // already present stays, including one from an earlier call with other decimals.
    if (db && !db->OnSetText) {
        if (Decimales != 0)
            db->OnSetText = [](tCampo& Campo, const QString& Texto) { return ClaseAux().Verificar_Real(Campo, Texto); };
        else
            db->OnSetText = [](tCampo& Campo, const QString& Texto) {
                return ClaseAux().Verificar_Entero(Campo, Texto);
            };
    }
}

void Asignar_Control_Numero_Combo(QComboBox* Combo, int Decimales, bool Negativos) {
    if (!Combo) return;
    // A combo box gets the key filter only; its finished text is not checked here.
    Combo->setProperty("Tag", Tag_Numero(Decimales, Negativos));
    tEventosControl& ev = tEventosControl::De(Combo);
    if (!ev.OnKeyPress) ev.OnKeyPress = [](QWidget* W, QChar& T) { ClaseAux().Tecla_Numero(W, T); };
}

void Asignar_Intro_Combo(QComboBox* Combo) {
    if (!Combo) return;
    tEventosControl& ev = tEventosControl::De(Combo);
    // There is room for one key handler per control. After Asignar_Control_Numero_Combo this call
    // ends in the warning; in the opposite order the number filter is left out without one.
    if (ev.OnKeyPress) {
        Aviso_Evento_Asignado(QStringLiteral("OnKeyPress"), Combo);
        return;
    }
    ev.OnKeyPress = [](QWidget* W, QChar& T) { ClaseAux().Intro_Combo(W, T); };
}

void Asignar_Eventos_Foco(QWidget* Contenedor) {
    if (!Contenedor) return;
    for (QObject* o : Contenedor->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) continue;
        // Known controls are handled as a whole and not descended into, so the line edit inside a
        // combo or spin box gets no handlers of its own.
        const bool conocido = Enlace_De(w) || qobject_cast<tDBRichEdit*>(w) || qobject_cast<QLineEdit*>(w) ||
                              qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                              qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
                              qobject_cast<QAbstractItemView*>(w);
        if (conocido) {
            // Combo boxes and lists have no read-only state and always take part; a lookup
            // box has one.
            const bool siempre = (qobject_cast<QComboBox*>(w) && !qobject_cast<tDBLookupComboBox*>(w)) ||
                                 qobject_cast<QAbstractItemView*>(w);
            // The state at this moment decides: a control made writable later has no focus
            // handlers until this function runs again.
            if (!siempre && Solo_Lectura(w)) continue;
            if (auto* r = qobject_cast<tDBRichEdit*>(w); r && r->isReadOnly()) continue;
        } else if (!w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty()) {
            // A widget of another kind that has children is taken for a container: its contents
            // are visited and it gets no handlers itself. One without children, such as a button,
            // goes on and gets them.
            Asignar_Eventos_Foco(w);
            continue;
        }
        tEventosControl& ev = tEventosControl::De(w);
        if (!ev.OnEnter) ev.OnEnter = [](QWidget* W) { ClaseAux().Entrar(W); };
        if (!ev.OnExit) ev.OnExit = [](QWidget* W) { ClaseAux().Salir(W); };
    }
}

void Entrar_Control(QWidget* Control) {
    // Controls without a name are passed over here and in Salir_Control alike, so entry and exit
    // stay paired.
    if (!Control || Control->objectName().isEmpty()) return;
    const bool editable = Es_Editable(Control);
    // A numeric field shows its plain value while it is typed into.
    g_formato.clear();
    g_edit_formato = nullptr;
    if (auto* e = qobject_cast<tDBEdit*>(Control)) {
        tCampo* c = e->Field();
        if (c && !c->DisplayFormat.isEmpty() && Es_Numerico(c->DataType) && c->DataType != tTipoCampo::Currency) {
            // Saved before it is cleared, because the field holds the only copy. Until
            // Salir_Control puts it back, the field itself has no display format.
            g_formato = c->DisplayFormat;
            g_edit_formato = e;
            c->DisplayFormat.clear();
            e->Refrescar();
        }
    }
    // The format has been lifted by now whether or not the control is editable, and Salir_Control
    // likewise restores it before its own test.
    if (!editable) return;
    // Must be read before painting; afterwards it would be the focus colour, and leaving the
    // control would not bring the old one back.
    g_color_anterior = Color_Control(Control);
    Poner_Color_Control(Control, g_color_foco);
    if (Con_Corrector(Control)) Activar_Corrector_Control(Control);
}

void Salir_Control(QWidget* Control) {
    if (!Control || Control->objectName().isEmpty()) return;
    if (g_edit_formato) {
        // The field is asked for again because it may be gone by now, for instance after the
        // dataset was closed.
        if (tCampo* c = g_edit_formato->Field(); c && Es_Numerico(c->DataType)) {
            c->DisplayFormat = g_formato;
            g_edit_formato->Refrescar();
        }
    }
    g_edit_formato = nullptr;
    g_formato.clear();
    if (!Es_Editable(Control)) return;
    // The saved colour is invalid until a first editable control has been entered, and then there
    // is nothing to restore.
    if (g_color_anterior.isValid()) Poner_Color_Control(Control, g_color_anterior);
    if (!Leer_Resultado_Verificacion()) {
        // Given back once the focus change under way has finished; the check result is already
        // consumed, so the control being left for does not send it back again.
        g_foco_pendiente = Control;
        QPointer<QWidget> control(Control);
        // With a delay of 0 this runs once control returns to the event loop. The control is also
        // the timer's context, so nothing runs if it is destroyed first.
        QTimer::singleShot(0, Control, [control] {
            g_foco_pendiente = nullptr;
            if (control) control->setFocus(Qt::OtherFocusReason);
        });
    }
    if (Con_Corrector(Control)) Desactivar_Corrector_Control(Control);
}

void Activar_Corrector_Control(QWidget* Control) {
    // Checking as you type marks the words of a text document: the rich edits.
    if (auto* t = qobject_cast<QTextEdit*>(Control)) Activar_Corrector_Control(t);
}

void Desactivar_Corrector_Control(QWidget* Control) {
    // Matches Activar_Corrector_Control: other kinds of control pass through without effect.
    if (auto* t = qobject_cast<QTextEdit*>(Control)) Desactivar_Corrector_Control(t);
}

// True from the exit that follows a failed check until the timer fires. It turns false as well if
// the waiting control is destroyed.
bool Foco_Devolviendose() { return !g_foco_pendiente.isNull(); }

bool Leer_Resultado_Verificacion() {
    const bool r = ClaseAux().Verificacion_Correcta;
    // Reading uses the result up: after a failed check the first call gives false and the next one
    // true, until another check fails.
    ClaseAux().Verificacion_Correcta = true;
    return r;
}
