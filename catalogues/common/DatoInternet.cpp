// Values copied from an internet look-up into an editor.
#include "catalogues/common/DatoInternet.h"

#include "platform/db/Campo.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/EnlaceDatos.h"
#include "base/Configuracion.h"
#include "base/InfoFuente.h"

#include <QLocale>
#include <QPalette>

namespace {
// Fills an edit's or memo's field with a looked-up text and recolours the control so that the
// copied value can be told apart. Both public functions find the control's field and hand it to
// Asignar, which turns away empty values, keeps existing content unless overwriting is allowed,
// and converts the text by the field's type. The control is coloured just before its field is set,
// once the value is known to convert and to differ, so a false return leaves both untouched.
void Pintar(QWidget* W, const QColor& C) {
    QPalette p = W->palette();
    p.setColor(QPalette::Text, C);
    W->setPalette(p);
}

tCampo* Campo_De(tDBEdit* E) { return E ? E->Field() : nullptr; }

bool Asignar(QWidget* Control, tCampo* Campo, QString Valor, bool Sobrescribir, bool Decimales) {
    if (!Control || !Campo || Valor.isEmpty()) return false;
    const bool vacio = Campo->IsNull() || Campo->AsString().isEmpty();
    if (!vacio && !Sobrescribir) return false;
    if (Decimales && (Campo->DataType == tTipoCampo::Float || Campo->DataType == tTipoCampo::Currency)) {
        const QChar sep = QLocale().decimalPoint().at(0);
        // Only the first separator is swapped: where the locale uses a comma, "12.50" becomes
        // "12,50" and reads as 12.5.
        if (sep == QLatin1Char(',')) {
            const int i = Valor.indexOf(QLatin1Char('.'));
            if (i >= 0) Valor[i] = QLatin1Char(',');
        } else {
            const int i = Valor.indexOf(QLatin1Char(','));
            if (i >= 0) Valor[i] = QLatin1Char('.');
        }
        // The field holds a number: read in the locale it was written for.
        bool ok = false;
        const double v = QLocale().toDouble(Valor, &ok);
        if (!ok) return false;
        // An empty field skips the comparison, so a value of 0 is still written into it.
        if (!vacio && Campo->AsFloat() == v) return false;
        Pintar(Control, Color_Dato_Internet(vacio));
        Campo->SetValue(v);
        return true;
    }
    const tTipoCampo tipo = Campo->DataType;
    if (tipo == tTipoCampo::Smallint || tipo == tTipoCampo::Integer || tipo == tTipoCampo::Largeint) {
        bool ok = false;
        // Whole numbers only: " 1998 " is stored as 1998, while "12.5" fails to convert and leaves
        // the field alone.
        const qint64 v = Valor.trimmed().toLongLong(&ok);
        if (!ok) return false;
        if (!vacio && Campo->AsInteger() == v) return false;
        Pintar(Control, Color_Dato_Internet(vacio));
        Campo->SetValue(v);
        return true;
    }
    if (Campo->AsString() == Valor) return false;
    Pintar(Control, Color_Dato_Internet(vacio));
    Campo->SetValue(Valor);
    return true;
}
}  // namespace

QColor Color_Dato_Internet(bool Vacio) {
    const QColor configurado = Color_De_Windows(uint32_t(Opciones.fuEdicion.Color));
    const QColor granate(128, 0, 0), rojo(255, 0, 0);
    if (Vacio) return configurado == granate ? QColor(128, 0, 128) : granate;
    return configurado == rojo ? QColor(255, 0, 255) : rojo;
}

bool Asignar_Dato_Internet(tDBEdit* Edit, const QString& Valor, bool Sobrescribir) {
    return Asignar(Edit, Campo_De(Edit), Valor, Sobrescribir, true);
}

bool Asignar_Memo_Internet(tDBMemo* Memo, const QString& Valor, bool Sobrescribir) {
    tCampo* c = Memo && Memo->Enlace() ? Memo->Enlace()->Field() : nullptr;
    return Asignar(Memo, c, Valor, Sobrescribir, false);
}
