// Operators and values of the filter dialogs.
#include "platform/grid/OperadoresFiltro.h"

#include "platform/grid/TextosGrid.h"

#include <QComboBox>
#include <QDateTime>
#include <QLocale>

namespace OperadoresFiltro {

// Translates between filter criteria and what a dialog shows: an operator chosen in a combo and a
// value typed as text. Para_Tipo lists the operators of a field type; Llenar_Combo stores
// positions in that list as item data and Del_Combo looks them up again, so both must be given the
// same type. Valor parses text and Texto_Valor writes values out. The tests for empty and not
// empty are choices of their own, which Anadir stores as equal or not equal to null and De_Item
// recognises again.
QVector<tOperadorDialogo> Para_Tipo(tTipoCampo Tipo) {
    using O = tOperadorCriterio;
    QVector<tOperadorDialogo> r;
    auto criterio = [&r](O Op) { r.push_back({tOperadorDialogo::Criterio, Op}); };
    for (O op : {O::foEqual, O::foNotEqual}) criterio(op);
    const bool flag = Tipo == tTipoCampo::Boolean;
    if (!flag) {
        for (O op : {O::foLess, O::foLessEqual, O::foGreater, O::foGreaterEqual}) criterio(op);
        // A field of unknown type is offered the pattern operators as text is.
        const bool texto = Tipo == tTipoCampo::String || Tipo == tTipoCampo::Memo || Tipo == tTipoCampo::Desconocido;
        if (texto) {
            criterio(O::foLike);
            criterio(O::foNotLike);
        }
        for (O op : {O::foBetween, O::foNotBetween, O::foInList, O::foNotInList}) criterio(op);
    }
    r.push_back({tOperadorDialogo::Vacio, O::foEqual});
    r.push_back({tOperadorDialogo::No_Vacio, O::foNotEqual});
    // The loop takes every enum value from foYesterday to foFuture, so an operator declared
    // between them appears here for date fields.
    if (Tipo == tTipoCampo::Date || Tipo == tTipoCampo::DateTime)
        for (int op = int(O::foYesterday); op <= int(O::foFuture); ++op) criterio(O(op));
    return r;
}

QString Texto(const tOperadorDialogo& O) {
    switch (O.Clase) {
        case tOperadorDialogo::Vacio: return TextosGrid::Es_Vacio();
        case tOperadorDialogo::No_Vacio: return TextosGrid::No_Es_Vacio();
        default: return TextosGrid::Operador_Criterio(O.Op);
    }
}

// The empty tests and the date range operators are complete without a value.
bool Lleva_Valor(const tOperadorDialogo& O) {
    return O.Clase == tOperadorDialogo::Criterio && !tCriteriosFiltro::Es_Rango_Fechas(O.Op);
}

bool Lleva_Lista(const tOperadorDialogo& O) {
    using Op = tOperadorCriterio;
    return O.Clase == tOperadorDialogo::Criterio &&
           (O.Op == Op::foBetween || O.Op == Op::foNotBetween || O.Op == Op::foInList || O.Op == Op::foNotInList);
}

tOperadorDialogo De_Item(const tItemCriterio& I) {
    using Op = tOperadorCriterio;
    // Date range operators carry no value, so null says nothing about them and they stay as they
    // are. Equal or like with null becomes the empty test; other operators, such as less than with
    // null, remain ordinary criteria.
    if (I.Value.isNull() && !tCriteriosFiltro::Es_Rango_Fechas(I.Operator)) {
        if (I.Operator == Op::foEqual || I.Operator == Op::foLike) return {tOperadorDialogo::Vacio, Op::foEqual};
        if (I.Operator == Op::foNotEqual || I.Operator == Op::foNotLike) return {tOperadorDialogo::No_Vacio, Op::foNotEqual};
    }
    return {tOperadorDialogo::Criterio, I.Operator};
}

void Llenar_Combo(QComboBox* C, tTipoCampo Tipo, const tOperadorDialogo& O) {
    C->clear();
    const QVector<tOperadorDialogo> ops = Para_Tipo(Tipo);
    int elegido = 0;
    for (int i = 0; i < ops.size(); ++i) {
        C->addItem(Texto(ops[i]), i);
        if (ops[i] == O) elegido = i;
    }
    // A condition built by code with an operator the type does not list keeps it.
    if (!ops.contains(O)) {
        // Negative data marks an operator outside the list: operator 3 is stored as -4, and
        // Del_Combo gets it back as -1 - (-4) = 3. Taking 1 off keeps operator 0 apart from
        // position 0. Both empty tests are in every list, so only an ordinary criterion gets here.
        C->addItem(Texto(O), -1 - int(O.Op));
        elegido = C->count() - 1;
    }
    C->setCurrentIndex(elegido);
}

tOperadorDialogo Del_Combo(const QComboBox* C, tTipoCampo Tipo) {
    // With nothing selected the data is invalid and converts to 0, which gives the first operator
    // of the type.
    const int i = C->currentData().toInt();
    if (i < 0) return {tOperadorDialogo::Criterio, tOperadorCriterio(-1 - i)};
    const QVector<tOperadorDialogo> ops = Para_Tipo(Tipo);
    return i < ops.size() ? ops[i] : tOperadorDialogo{};
}

static QVariant Uno(const QString& T, tTipoCampo Tipo, bool* Ok) {
    const QString t = T.trimmed();
    const QLocale l;
    bool ok = true;
    QVariant v;
    switch (Tipo) {
        case tTipoCampo::Smallint:
        case tTipoCampo::Integer:
        case tTipoCampo::Largeint:
        case tTipoCampo::AutoInc: {
            const qint64 n = l.toLongLong(t, &ok);
            // The locale's reading goes first and the plain one only if it fails, so where the
            // point groups digits "1.234" is 1234. Floats follow the same order.
            v = ok ? QVariant(n) : QVariant(t.toLongLong(&ok));
            break;
        }
        case tTipoCampo::Float:
        case tTipoCampo::Currency: {
            double n = l.toDouble(t, &ok);
            if (!ok) n = t.toDouble(&ok);
            v = n;
            break;
        }
        case tTipoCampo::Boolean: {
            const QString b = t.toLower();
            ok = b == QLatin1String("true") || b == QLatin1String("false") || b == QLatin1String("1") || b == QLatin1String("0");
            v = b == QLatin1String("true") || b == QLatin1String("1");
            break;
        }
        case tTipoCampo::Date: {
            QDate d = QDate::fromString(t, Qt::ISODate);
            if (!d.isValid()) d = l.toDate(t, QLocale::ShortFormat);
            ok = d.isValid();
            v = d;
            break;
        }
        case tTipoCampo::DateTime: {
            QDateTime d = QDateTime::fromString(t, Qt::ISODate);
            // A plain ISO date counts as its midnight; the locale's short format is tried last.
            if (!d.isValid()) d = QDateTime(QDate::fromString(t, Qt::ISODate), QTime(0, 0));
            if (!d.isValid()) d = l.toDateTime(t, QLocale::ShortFormat);
            ok = d.isValid();
            v = d;
            break;
        }
        case tTipoCampo::Time: {
            const QTime h = QTime::fromString(t, Qt::ISODate);
            ok = h.isValid();
            v = h;
            break;
        }
        default: v = T;  // texts keep their blanks: "% x" is a pattern
    }
    // Blank text is reported as not ok for every type, yet a text field still returns it as its
    // value. Other types return null when parsing fails.
    if (Ok) *Ok = ok && !t.isEmpty();
    return ok ? v : QVariant();
}

QVariant Valor(const QString& Texto, tTipoCampo Tipo, bool Lista, bool* Ok) {
    if (!Lista) return Uno(Texto, Tipo, Ok);
    QVariantList r;
    bool todo = true;
    for (const QString& parte : Texto.split(QLatin1Char(';'))) {
        bool ok = false;
        // A part that fails keeps its place as null: for integers "1;x;3" gives three elements
        // with *Ok false, so callers must look at Ok and not at the size.
        r << Uno(parte, Tipo, &ok);
        todo = todo && ok;
    }
    if (Ok) *Ok = todo && !r.isEmpty();
    return r;
}

QString Texto_Valor(const QVariant& V) {
    switch (V.metaType().id()) {
        case QMetaType::QVariantList: {
            QStringList t;
            // Joined with the separator Valor splits on: 1, 2 and 3 become "1;2;3".
            for (const QVariant& e : V.toList()) t << Texto_Valor(e);
            return t.join(QLatin1Char(';'));
        }
        case QMetaType::QDate: return V.toDate().toString(Qt::ISODate);
        case QMetaType::QDateTime: return V.toDateTime().toString(Qt::ISODate);
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3, with the
        // locale's decimal sign.
        case QMetaType::Double: return QLocale().toString(V.toDouble(), 'g', 15);
        case QMetaType::Bool: return V.toBool() ? TextosGrid::Verdadero() : TextosGrid::Falso();
        default: return V.toString();
    }
}

void Anadir(tListaCriterios& L, const QString& Campo, const tOperadorDialogo& O, const QVariant& V, const QString& Texto) {
    switch (O.Clase) {
        case tOperadorDialogo::Vacio: L.AddItem(Campo, tOperadorCriterio::foEqual, QVariant()); break;
        case tOperadorDialogo::No_Vacio: L.AddItem(Campo, tOperadorCriterio::foNotEqual, QVariant()); break;
        // A value passed along with a date range operator is dropped and null is stored; the
        // display text is still kept.
        default: L.AddItem(Campo, O.Op, Lleva_Valor(O) ? V : QVariant(), Texto);
    }
}

}  // namespace OperadoresFiltro
