// The filter criteria tree and its in-memory evaluation.
#include "platform/grid/CriteriosFiltro.h"

#include "platform/db/TextoEspanol.h"
#include "platform/grid/OrdenValores.h"
#include "platform/grid/TextosGrid.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

// Builds a tree of filter conditions, tests records against it and puts it into words. Lists own
// their items and sublists and join them by an and/or operator that may be negated;
// tCriteriosFiltro holds the root list. A test runs from Cumple through Cumple_Lista down to
// Cumple_Item, which compares by Comparar_Valores, by a LIKE pattern or by a range of dates.
// Adding, removing or assigning nodes signals nothing by itself, so whoever edits the tree calls
// Changed() afterwards; between BeginUpdate and EndUpdate such calls end in a single Cambiado.
tItemCriterio& tListaCriterios::AddItem(const QString& Campo, tOperadorCriterio Op, const QVariant& Valor,
                                        const QString& Texto) {
    auto i = std::make_unique<tItemCriterio>();
    i->FieldName = Campo;
    i->Operator = Op;
    i->Value = Valor;
    // Only a null text falls back to the value's own; an empty text that is not null is kept as
    // the caller's choice.
    i->DisplayValue = Texto.isNull() ? Valor.toString() : Texto;
    i->m_padre = this;
    m_hijos.push_back(std::move(i));
    // The node lives on the heap under its unique_ptr, so the reference stays good while other
    // children are added, and dies when this child is removed or the list cleared.
    return static_cast<tItemCriterio&>(*m_hijos.back());
}

tListaCriterios& tListaCriterios::AddItemList(tOperadorLogico Op) {
    auto l = std::make_unique<tListaCriterios>(Op);
    l->m_padre = this;
    m_hijos.push_back(std::move(l));
    return static_cast<tListaCriterios&>(*m_hijos.back());
}

// A position outside the list is ignored. Removing a sublist destroys everything under it, and the
// children after it move down one place.
void tListaCriterios::Remove(int I) {
    if (I >= 0 && I < Count()) m_hijos.erase(m_hijos.begin() + I);
}

// Deep copy by recursion: the nodes are made anew, so their parent pointers lead into this tree.
// Otra must not lie inside this list, because the clearing below would destroy it before it is
// read.
void tListaCriterios::Assign(const tListaCriterios& Otra) {
    if (&Otra == this) return;
    m_hijos.clear();
    BoolOperatorKind = Otra.BoolOperatorKind;
    for (int i = 0; i < Otra.Count(); ++i) {
        const tNodoCriterio& n = Otra.Items(i);
        if (n.IsItemList()) {
            // The operator given here is a placeholder; the nested Assign overwrites it with the
            // sublist's own.
            AddItemList(tOperadorLogico::fboAnd).Assign(static_cast<const tListaCriterios&>(n));
        } else {
            const auto& it = static_cast<const tItemCriterio&>(n);
            AddItem(it.FieldName, it.Operator, it.Value, it.DisplayValue);
        }
    }
}

// True when at least one item at any depth is on the field, compared without regard to case.
// Solo_Campo is the stricter test.
bool tListaCriterios::Usa_Campo(const QString& Campo) const {
    for (int i = 0; i < Count(); ++i) {
        const tNodoCriterio& n = Items(i);
        if (n.IsItemList() ? static_cast<const tListaCriterios&>(n).Usa_Campo(Campo)
                           : static_cast<const tItemCriterio&>(n).FieldName.compare(Campo, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// True when the list has items and all of them, at any depth, are on the field. For A, "A = 1 or A
// = 2" gives true and "A = 1 or B = 2" false. Quitar_Campo relies on it to tell which sublists can
// go whole.
bool tListaCriterios::Solo_Campo(const QString& Campo) const {
    bool alguno = false;
    for (int i = 0; i < Count(); ++i) {
        const tNodoCriterio& n = Items(i);
        if (n.IsItemList()) {
            const auto& l = static_cast<const tListaCriterios&>(n);
            // An empty sublist neither spoils the answer nor counts as a condition found, so a
            // list of nothing but empty sublists gives false.
            if (l.Count() == 0) continue;
            if (!l.Solo_Campo(Campo)) return false;
        } else if (static_cast<const tItemCriterio&>(n).FieldName.compare(Campo, Qt::CaseInsensitive) != 0) {
            return false;
        }
        alguno = true;
    }
    return alguno;
}

tCriteriosFiltro::tCriteriosFiltro(QObject* Padre) : QObject(Padre) { setObjectName(QStringLiteral("Filter")); }
tCriteriosFiltro::~tCriteriosFiltro() = default;

void tCriteriosFiltro::SetActive(bool A) {
    if (A == m_activo) return;
    m_activo = A;
    Changed();
}

// Puts the root operator back to "and" as well, so that conditions added later to the emptied tree
// are not joined by the old one.
void tCriteriosFiltro::Clear() {
    if (IsEmpty()) return;
    m_raiz.Clear();
    m_raiz.BoolOperatorKind = tOperadorLogico::fboAnd;
    Changed();
}

// Updates nest: only the call that brings the counter to 0 emits, and only if something was marked
// as changed meanwhile. An unmatched call does nothing, so the counter never goes below 0.
void tCriteriosFiltro::EndUpdate() {
    if (m_actualizando > 0 && --m_actualizando == 0 && m_pendiente) {
        // Lowered before the signal, so that a handler running its own BeginUpdate and EndUpdate
        // does not emit again for the change already told.
        m_pendiente = false;
        Q_EMIT Cambiado();
    }
}

void tCriteriosFiltro::Changed() {
    if (m_actualizando > 0) {
        m_pendiente = true;
        return;
    }
    Q_EMIT Cambiado();
}

static bool Es_Texto(const QVariant& V) {
    const int t = V.metaType().id();
    return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
}

static bool Es_Fecha(const QVariant& V) {
    const int t = V.metaType().id();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

static QDateTime Como_Fecha_Hora(const QVariant& V) {
    switch (V.metaType().id()) {
        case QMetaType::QDate:
            return QDateTime(V.toDate(), QTime(0, 0));
        case QMetaType::QTime:
            // All times get the same day, so two of them compare by the clock alone.
            return QDateTime(QDate(1899, 12, 30), V.toTime());
        case QMetaType::QDateTime:
            return V.toDateTime();
        default: {
            // Texts from the engine (SQLite keeps dates as text) read as ISO dates.
            QDateTime d = QDateTime::fromString(V.toString(), Qt::ISODate);
            if (!d.isValid()) d = QDateTime(QDate::fromString(V.toString(), Qt::ISODate), QTime(0, 0));
            return d;
        }
    }
}

namespace {
// Three-way comparison giving -1, 0 or 1. The kind is settled in order: nulls (equal to each
// other, before everything else), dates if either side is one, numbers if at least one side is not
// a text and both convert, and texts for the rest. Orden_Lista matters only together with
// Sin_Mayusculas.
int Comparar(const QVariant& A, const QVariant& B, bool Sin_Mayusculas, bool Orden_Lista) {
    const bool na = A.isNull(), nb = B.isNull();
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    // One date is enough: the other side, often a text, is then read as a date too, so a date
    // value can be tested against a column that arrives as ISO text.
    if (Es_Fecha(A) || Es_Fecha(B)) {
        const QDateTime a = Como_Fecha_Hora(A), b = Como_Fecha_Hora(B);
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    // Two texts are never compared as numbers: "10" comes before "9" as text, while the text "10"
    // against the number 9 compares as 10 > 9. A text that is no number, such as "abc" against 5,
    // falls through to the text comparison.
    if (!Es_Texto(A) || !Es_Texto(B)) {
        bool oka = false, okb = false;
        const double a = A.toDouble(&oka), b = B.toDouble(&okb);
        if (oka && okb) return a < b ? -1 : (b < a ? 1 : 0);
    }
    // Texts compare as the engine does (Spanish capitals, never the machine's locale); a sort
    // without regard to case also folds the accents, as the collation the lists sort by.
    const QString a = A.toString(), b = B.toString();
    const int r = !Sin_Mayusculas ? a.compare(b)
                  : Orden_Lista   ? TextoEspanol::Comparar_Orden(a, b)
                                  : TextoEspanol::Comparar_Sin_Caso(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
}  // namespace

// The comparison Cumple_Item filters with. It differs from Comparar_Orden_Valores only for texts
// compared without regard to case, where accents still tell two values apart here.
int Comparar_Valores(const QVariant& A, const QVariant& B, bool Sin_Mayusculas) {
    return Comparar(A, B, Sin_Mayusculas, false);
}

int Comparar_Orden_Valores(const QVariant& A, const QVariant& B, bool Sin_Mayusculas) {
    return Comparar(A, B, Sin_Mayusculas, true);
}

// A text of spaces, a zero or a false is not blank; only null and the empty text are.
static bool Es_Blanco(const QVariant& V) { return V.isNull() || (Es_Texto(V) && V.toString().isEmpty()); }

// A text with each lone half of a surrogate pair (a text cut inside a character) made the "?" the
// conversion to UTF-8 writes for it, as a filter's statement carries it to the engines; the
// regular expression takes no text holding such a half, pattern or subject.
static QString Como_Llega(const QString& Texto) {
    // A whole pair also takes the trip through UTF-8 and comes back unchanged; texts without
    // surrogates skip the conversion.
    for (const QChar c : Texto)
        if (c.isSurrogate()) return QString::fromUtf8(Texto.toUtf8());
    return Texto;
}

// LIKE with % for any run of characters, _ for one, and a backslash before a character taking it as it is.
// A character beyond the basic plane (a surrogate pair) is one, as the engines count it.
static bool Como(const QString& Texto, const QString& Patron, bool Sin_Mayusculas) {
    const QString patron = Como_Llega(Patron);
    QString re;
    re.reserve(patron.size() * 2 + 4);
    for (qsizetype i = 0; i < patron.size(); ++i) {
        const QChar c = patron.at(i);
        if (c == QLatin1Char('%')) {
            re += QLatin1String(".*");
            continue;
        }
        if (c == QLatin1Char('_')) {
            re += QLatin1Char('.');
            continue;
        }
        // "\" makes the next character plain, as the SQL form's ESCAPE '\' does.
        if (c == QLatin1Char('\\') && i + 1 < patron.size()) ++i;
        // A pair escaped whole: its halves escaped apart make no valid expression.
        const qsizetype n = patron.at(i).isHighSurrogate() ? 2 : 1;
        re += QRegularExpression::escape(patron.mid(i, n));
        // The loop itself steps over one unit, so a pair needs one more here.
        i += n - 1;
    }
    // Anchored because LIKE must cover the whole text: an% matches "ana" but not "Juana". The dot
    // option lets % and _ match line breaks too.
    QRegularExpression r(QRegularExpression::anchoredPattern(re),
                         QRegularExpression::DotMatchesEverythingOption |
                             (Sin_Mayusculas ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption));
    return r.match(Como_Llega(Texto)).hasMatch();
}

// Turns a date operator into a range that includes Desde and excludes Hasta; a missing end is
// open. Excluding the end lets date-times of the last day match up to midnight. Operators that are
// not date ranges give a range open at both ends.
tRangoFechas tCriteriosFiltro::Rango_Fechas(tOperadorCriterio Op, const QDate& Hoy, Qt::DayOfWeek Primer_Dia) {
    using O = tOperadorCriterio;
    // Days since the week began, 0 to 6; the + 7 keeps the remainder from going negative. On a
    // Wednesday (3) with weeks from Monday (1) it is 9 % 7 = 2, with weeks from Sunday (7) it is
    // 3.
    const int atras = (int(Hoy.dayOfWeek()) - int(Primer_Dia) + 7) % 7;
    const QDate semana = Hoy.addDays(-atras);
    const QDate mes(Hoy.year(), Hoy.month(), 1);
    const QDate anio(Hoy.year(), 1, 1);
    switch (Op) {
        case O::foYesterday: return {Hoy.addDays(-1), Hoy};
        case O::foToday: return {Hoy, Hoy.addDays(1)};
        case O::foTomorrow: return {Hoy.addDays(1), Hoy.addDays(2)};
        // Today counts as one of the days: on the 10th this runs from the 4th up to but not
        // including the 11th, seven days. The "next" ranges also start today, so on the 10th the
        // next 7 days end with the 16th.
        case O::foLast7Days: return {Hoy.addDays(1 - 7), Hoy.addDays(1)};
        case O::foLast14Days: return {Hoy.addDays(1 - 14), Hoy.addDays(1)};
        case O::foLast30Days: return {Hoy.addDays(1 - 30), Hoy.addDays(1)};
        case O::foNext7Days: return {Hoy, Hoy.addDays(7)};
        case O::foNext14Days: return {Hoy, Hoy.addDays(14)};
        case O::foNext30Days: return {Hoy, Hoy.addDays(30)};
        case O::foThisWeek: return {semana, semana.addDays(7)};
        case O::foLastWeek: return {semana.addDays(-7), semana};
        case O::foNextWeek: return {semana.addDays(7), semana.addDays(14)};
        // The two whole weeks before the current one, which is left out; foNextTwoWeeks likewise
        // starts after the current week.
        case O::foLastTwoWeeks: return {semana.addDays(-14), semana};
        case O::foNextTwoWeeks: return {semana.addDays(7), semana.addDays(21)};
        case O::foThisMonth: return {mes, mes.addMonths(1)};
        case O::foLastMonth: return {mes.addMonths(-1), mes};
        case O::foNextMonth: return {mes.addMonths(1), mes.addMonths(2)};
        case O::foThisYear: return {anio, anio.addYears(1)};
        case O::foLastYear: return {anio.addYears(-1), anio};
        case O::foNextYear: return {anio.addYears(1), anio.addYears(2)};
        case O::foPast: return {std::nullopt, Hoy};
        case O::foFuture: return {Hoy.addDays(1), std::nullopt};
        default: return {};
    }
}

// Tests one value against one item. The order matters: blank tests come before the IgnoreNull
// rule, otherwise "is blank" could never find a null while IgnoreNull is on.
bool tCriteriosFiltro::Cumple_Item(const tItemCriterio& I, const QVariant& V, const QDate& Hoy) const {
    using O = tOperadorCriterio;
    const bool ci = CaseInsensitive;
    // Blank tests: a null value in the item.
    if (I.Value.isNull() && !Es_Rango_Fechas(I.Operator)) {
        if (I.Operator == O::foEqual || I.Operator == O::foLike) return Es_Blanco(V);
        if (I.Operator == O::foNotEqual || I.Operator == O::foNotLike) return !Es_Blanco(V);
    }
    // With IgnoreNull a null fails the negative operators too. Without it, null sorts below
    // everything, so "<> 5" and "< 5" both let it through.
    if (V.isNull() && IgnoreNull) return false;
    auto cmp = [&](const QVariant& B) { return Comparar_Valores(V, B, ci); };
    switch (I.Operator) {
        case O::foEqual: return cmp(I.Value) == 0;
        case O::foNotEqual: return cmp(I.Value) != 0;
        case O::foLess: return cmp(I.Value) < 0;
        case O::foLessEqual: return cmp(I.Value) <= 0;
        case O::foGreater: return cmp(I.Value) > 0;
        case O::foGreaterEqual: return cmp(I.Value) >= 0;
        case O::foLike: return Como(V.toString(), I.Value.toString(), ci);
        case O::foNotLike: return !Como(V.toString(), I.Value.toString(), ci);
        case O::foBetween:
        case O::foNotBetween: {
            const QVariantList l = I.Value.toList();
            // Both bounds are included. A value that is not a list of exactly two counts as
            // outside, so foBetween then fails and foNotBetween passes; the same happens when the
            // lower bound is above the upper one.
            const bool dentro = l.size() == 2 && cmp(l[0]) >= 0 && cmp(l[1]) <= 0;
            return (I.Operator == O::foBetween) == dentro;
        }
        case O::foInList:
        case O::foNotInList: {
            // An empty list contains nothing: foInList rejects the value and foNotInList accepts
            // it.
            bool esta = false;
            for (const QVariant& x : I.Value.toList())
                if (cmp(x) == 0) {
                    esta = true;
                    break;
                }
            return (I.Operator == O::foInList) == esta;
        }
        default: {
            // Needed even with IgnoreNull off: a null belongs to no range of dates, not even one
            // with an open start such as foPast.
            if (V.isNull()) return false;
            const tRangoFechas r = Rango_Fechas(I.Operator, Hoy, QLocale().firstDayOfWeek());
            const QDateTime d = Como_Fecha_Hora(V);
            // A text that cannot be read as a date fails the condition instead of being compared.
            if (!d.isValid()) return false;
            if (r.Desde && d < QDateTime(*r.Desde, QTime(0, 0))) return false;
            if (r.Hasta && !(d < QDateTime(*r.Hasta, QTime(0, 0)))) return false;
            return true;
        }
    }
}

// Evaluates a list recursively and stops at the first child that settles it, so Valor may not be
// asked for the later fields. The negation is applied to the joined result, not to each child:
// "not or" over false and true joins to true and returns false.
bool tCriteriosFiltro::Cumple_Lista(const tListaCriterios& L, const tValorCampo& Valor, const QDate& Hoy) const {
    const bool y = L.BoolOperatorKind == tOperadorLogico::fboAnd || L.BoolOperatorKind == tOperadorLogico::fboNotAnd;
    const bool no = L.BoolOperatorKind == tOperadorLogico::fboNotAnd || L.BoolOperatorKind == tOperadorLogico::fboNotOr;
    if (L.Count() == 0) return true;  // an empty list, like an empty text, restricts nothing
    // The result if no child settles it: true for "and", where none failed, and false for "or",
    // where none held.
    bool r = y;
    for (int i = 0; i < L.Count(); ++i) {
        const tNodoCriterio& n = L.Items(i);
        const bool c = n.IsItemList() ? Cumple_Lista(static_cast<const tListaCriterios&>(n), Valor, Hoy)
                                      : Cumple_Item(static_cast<const tItemCriterio&>(n),
                                                    Valor(static_cast<const tItemCriterio&>(n).FieldName), Hoy);
        if (y && !c) {
            r = false;
            break;
        }
        if (!y && c) {
            r = true;
            break;
        }
    }
    return no ? !r : r;
}

// Hoy comes from the caller, so one pass over many records can use the same day throughout, even
// across midnight.
bool tCriteriosFiltro::Cumple(const tValorCampo& Valor, const QDate& Hoy) const {
    if (!En_Uso()) return true;
    return Cumple_Lista(m_raiz, Valor, Hoy);
}

static QString Texto_Operador(tOperadorCriterio Op) {
    // Indexed by the enum's number, so these names must stay in the order in which
    // tOperadorCriterio declares its operators.
    static const char* const nombres[] = {
        "=", "<>", "<", "<=", ">", ">=", "like", "not like", "between", "not between", "in", "not in",
        "is yesterday", "is today", "is tomorrow", "is last 7 days", "is last week", "is last 14 days",
        "is last two weeks", "is last 30 days", "is last month", "is last year", "is past", "is this week",
        "is this month", "is this year", "is next 7 days", "is next week", "is next 14 days",
        "is next two weeks", "is next 30 days", "is next month", "is next year", "is future"};
    return QString::fromLatin1(nombres[int(Op)]);
}

// Brackets each condition and each sublist that is not empty, so the text needs no operator
// precedence: (A = 1) and ((B = 2) or (B = 3)). Empty sublists leave no trace.
static QString Texto_Lista(const tListaCriterios& L) {
    QStringList partes;
    for (int i = 0; i < L.Count(); ++i) {
        const tNodoCriterio& n = L.Items(i);
        if (n.IsItemList()) {
            const QString t = Texto_Lista(static_cast<const tListaCriterios&>(n));
            if (!t.isEmpty()) partes << QStringLiteral("(%1)").arg(t);
            continue;
        }
        const auto& it = static_cast<const tItemCriterio&>(n);
        QString t = it.FieldName + QLatin1Char(' ') + Texto_Operador(it.Operator);
        // Date ranges carry no value; their name says it all.
        if (!tCriteriosFiltro::Es_Rango_Fechas(it.Operator))
            t += QLatin1Char(' ') + (it.Value.isNull() ? TextosGrid::Blanco() : it.DisplayValue);
        partes << QStringLiteral("(%1)").arg(t);
    }
    const bool y = L.BoolOperatorKind == tOperadorLogico::fboAnd || L.BoolOperatorKind == tOperadorLogico::fboNotAnd;
    const bool no = L.BoolOperatorKind == tOperadorLogico::fboNotAnd || L.BoolOperatorKind == tOperadorLogico::fboNotOr;
    const QString t = partes.join(y ? QStringLiteral(" and ") : QStringLiteral(" or "));
    return no && !t.isEmpty() ? QStringLiteral("not (%1)").arg(t) : t;
}

QString tCriteriosFiltro::Texto() const { return Texto_Lista(m_raiz); }

namespace {
QString Operador_Legible(tOperadorCriterio Op) {
    static const char* const nombres[] = {"=", "<>", "<", "<=", ">", ">=", "LIKE", "NOT LIKE", "BETWEEN", "NOT BETWEEN", "IN", "NOT IN"};
    // Must come before the lookup: the table ends at NOT IN, and a date range operator would index
    // past it.
    if (tCriteriosFiltro::Es_Rango_Fechas(Op)) return TextosGrid::Operador_Criterio(Op);
    return QString::fromLatin1(nombres[int(Op)]);
}

QString Valor_Legible(const QString& Campo, const QVariant& V,
                      const std::function<QString(const QString&, const QVariant&)>& Texto_Valor) {
    // The values of an IN list are each formatted and quoted by themselves, then joined with
    // commas.
    if (V.metaType().id() == QMetaType::QVariantList) {
        QStringList t;
        for (const QVariant& e : V.toList()) t << Valor_Legible(Campo, e, Texto_Valor);
        return t.join(QStringLiteral(", "));
    }
    QString t = Texto_Valor ? Texto_Valor(Campo, V) : QString();
    // Covers both a missing Texto_Valor and one that returns no text for this value.
    if (t.isEmpty()) t = V.toString();
    const int tipo = V.metaType().id();
    const bool numero = tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::Double ||
                        tipo == QMetaType::UInt || tipo == QMetaType::ULongLong || tipo == QMetaType::Float;
    // A number shown as itself needs no quotes; a code shown by its description does.
    return numero && t == V.toString() ? t : QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString Lista_Legible(const tListaCriterios& L, const std::function<QString(const QString&)>& Titulo,
                      const std::function<QString(const QString&, const QVariant&)>& Texto_Valor, bool Raiz) {
    QStringList partes;
    for (int i = 0; i < L.Count(); ++i) {
        const tNodoCriterio& n = L.Items(i);
        if (n.IsItemList()) {
            const QString t = Lista_Legible(static_cast<const tListaCriterios&>(n), Titulo, Texto_Valor, false);
            if (!t.isEmpty()) partes << t;
            continue;
        }
        const auto& it = static_cast<const tItemCriterio&>(n);
        const QString campo = QLatin1Char('[') + (Titulo ? Titulo(it.FieldName) : it.FieldName) + QLatin1Char(']');
        using O = tOperadorCriterio;
        // The same four operators that Cumple_Item treats as blank tests, so the wording agrees
        // with what the filter does.
        if (it.Value.isNull() && !tCriteriosFiltro::Es_Rango_Fechas(it.Operator) &&
            (it.Operator == O::foEqual || it.Operator == O::foLike || it.Operator == O::foNotEqual || it.Operator == O::foNotLike)) {
            const bool es = it.Operator == O::foEqual || it.Operator == O::foLike;
            partes << campo + QLatin1Char(' ') + (es ? TextosGrid::Es_Vacio() : TextosGrid::No_Es_Vacio());
            continue;
        }
        QString t = campo + QLatin1Char(' ') + Operador_Legible(it.Operator);
        if (!tCriteriosFiltro::Es_Rango_Fechas(it.Operator)) {
            const QVariantList v = it.Value.toList();
            if ((it.Operator == O::foBetween || it.Operator == O::foNotBetween) && v.size() == 2)
                t += QLatin1Char(' ') + Valor_Legible(it.FieldName, v[0], Texto_Valor) + QStringLiteral(" AND ") +
                     Valor_Legible(it.FieldName, v[1], Texto_Valor);
            else if (it.Operator == O::foInList || it.Operator == O::foNotInList)
                t += QStringLiteral(" (") + Valor_Legible(it.FieldName, it.Value, Texto_Valor) + QLatin1Char(')');
            else if (!it.DisplayValue.isEmpty() && it.DisplayValue != it.Value.toString())
                // A value picked by what it shows (a looked-up column's name for its key) reads
                // as it was shown.
                t += QStringLiteral(" '") + it.DisplayValue + QLatin1Char('\'');
            else
                t += QLatin1Char(' ') + Valor_Legible(it.FieldName, it.Value, Texto_Valor);
        }
        partes << t;
    }
    // Here conditions stand without brackets of their own, so the grouping has to be added around
    // sublists at the end.
    const bool y = L.BoolOperatorKind == tOperadorLogico::fboAnd || L.BoolOperatorKind == tOperadorLogico::fboNotAnd;
    const bool no = L.BoolOperatorKind == tOperadorLogico::fboNotAnd || L.BoolOperatorKind == tOperadorLogico::fboNotOr;
    QString t = partes.join(y ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    if (t.isEmpty()) return t;
    if (no) return QStringLiteral("NOT (%1)").arg(t);
    // Brackets only where they change the reading: a sublist of several parts under another list,
    // as in [A] = 1 AND ([B] = 2 OR [B] = 3). The root and single conditions need none, and a
    // negated list already has its own.
    return !Raiz && partes.size() > 1 ? QStringLiteral("(%1)").arg(t) : t;
}
}  // namespace

QString tCriteriosFiltro::Texto_Legible(const std::function<QString(const QString&)>& Titulo,
                                        const std::function<QString(const QString&, const QVariant&)>& Texto_Valor) const {
    return Lista_Legible(m_raiz, Titulo, Texto_Valor, true);
}

// Removes the conditions that are on this field alone and leaves the root as an "and" list, ready
// for a new condition on the field. A sublist that mixes fields stays whole: dropping B from "B =
// 2 or C = 3" would change which records pass.
void tCriteriosFiltro::Quitar_Campo(const QString& Campo) {
    BeginUpdate();
    if (m_raiz.BoolOperatorKind != tOperadorLogico::fboAnd && m_raiz.Count() > 0 && !m_raiz.Solo_Campo(Campo)) {
        // "a or b" plus a column's condition must read "(a or b) and c", not "a or b or c".
        tListaCriterios antes;
        // Copied through a separate list because m_raiz cannot be assigned into its own child: it
        // would be source and target at once. The copy keeps the old operator, negation included.
        antes.Assign(m_raiz);
        m_raiz.Clear();
        m_raiz.AddItemList(tOperadorLogico::fboAnd).Assign(antes);
        // The list edits do not call Changed(), so the flag is raised by hand; EndUpdate then
        // emits once, or leaves it to an outer update still open.
        m_pendiente = true;
    }
    // Handles a root such as "B = 1 or B = 2" in one step, before its operator is changed below.
    // The wrapping above skips this case, since nothing of the root would remain.
    if (m_raiz.Solo_Campo(Campo)) {
        m_raiz.Clear();
        m_pendiente = true;
    }
    m_raiz.BoolOperatorKind = tOperadorLogico::fboAnd;
    // From the last to the first, because Remove shifts the children that follow.
    for (int i = m_raiz.Count() - 1; i >= 0; --i) {
        const tNodoCriterio& n = m_raiz.Items(i);
        const bool del_campo = n.IsItemList()
                                   ? static_cast<const tListaCriterios&>(n).Solo_Campo(Campo)
                                   : static_cast<const tItemCriterio&>(n).FieldName.compare(Campo, Qt::CaseInsensitive) == 0;
        if (del_campo) {
            m_raiz.Remove(i);
            m_pendiente = true;
        }
    }
    EndUpdate();
}
