// The layout of a grid view as text: a JSON object with the columns (field, index, width,
// visibility, sort, grouping), the filter tree and the view kind's options. Restoring reads the
// whole text first and changes nothing when it cannot be read; columns, fields and options it
// does not know are skipped, so a layout stored by an older or newer program still opens.
#include "platform/grid/VistaGrid.h"

#include "platform/grid/LogGrid.h"
#include "platform/grid/ModeloGrid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {

// Turns a view's columns, filter tree and options into JSON text and back. Guardar_Layout writes
// the columns itself and hands the filter to Lista_A_Json, which calls itself for nested lists and
// Valor_A_Json for values; Restaurar_Layout goes the other way through Json_A_Lista and
// Json_A_Valor. Restoring first fills local copies of the columns and filter, then writes them to
// the view, and only after that tells the model, the grouping and the sort. Guardar_Opciones and
// Restaurar_Opciones are hooks for further options and do nothing here.
constexpr int kVersion = 1;

// A name's position is the numeric value of its tOperadorCriterio: saving indexes the table by the
// operator and restoring casts the position back. foLess stands third, so it must be value 2; both
// orders have to change together.
const char* const kOperadores[] = {
    "foEqual", "foNotEqual", "foLess", "foLessEqual", "foGreater", "foGreaterEqual", "foLike", "foNotLike",
    "foBetween", "foNotBetween", "foInList", "foNotInList", "foYesterday", "foToday", "foTomorrow", "foLast7Days",
    "foLastWeek", "foLast14Days", "foLastTwoWeeks", "foLast30Days", "foLastMonth", "foLastYear", "foPast",
    "foThisWeek", "foThisMonth", "foThisYear", "foNext7Days", "foNextWeek", "foNext14Days", "foNextTwoWeeks",
    "foNext30Days", "foNextMonth", "foNextYear", "foFuture"};
// Tied by position to tOperadorLogico in the same way.
const char* const kUniones[] = {"and", "or", "notand", "notor"};

// A value keeps its type: a date must come back a date, not a text that looks like one.
QJsonValue Valor_A_Json(const QVariant& V) {
    if (V.isNull()) return QJsonValue::Null;
    QJsonObject o;
    switch (V.metaType().id()) {
        case QMetaType::Bool: o[QStringLiteral("b")] = V.toBool(); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        // Written as text, since a JSON number handled as a double is exact only up to 2^53.
        case QMetaType::ULongLong: o[QStringLiteral("i")] = QString::number(V.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: o[QStringLiteral("f")] = V.toDouble(); break;
        case QMetaType::QDate: o[QStringLiteral("d")] = V.toDate().toString(Qt::ISODate); break;
        // The plain ISO format would drop the milliseconds, and an equality condition on the value
        // could then stop matching.
        case QMetaType::QDateTime: o[QStringLiteral("dt")] = V.toDateTime().toString(Qt::ISODateWithMs); break;
        case QMetaType::QTime: o[QStringLiteral("t")] = V.toTime().toString(Qt::ISODateWithMs); break;
        case QMetaType::QVariantList: {
            QJsonArray a;
            for (const QVariant& e : V.toList()) a.append(Valor_A_Json(e));
            o[QStringLiteral("l")] = a;
            break;
        }
        // A type without a key of its own is reduced to its text and comes back as a string.
        default: o[QStringLiteral("s")] = V.toString();
    }
    return o;
}

// Returns false for a value it cannot read; null or absent is a good reading and gives a null
// variant. V may already have been overwritten when the result is false, so callers use it only
// after true.
bool Json_A_Valor(const QJsonValue& J, QVariant& V) {
    if (J.isNull() || J.isUndefined()) {
        V = QVariant();
        return true;
    }
    if (!J.isObject()) return false;
    const QJsonObject o = J.toObject();
    const auto texto = [&o](const char* K) { return o.value(QLatin1String(K)).toString(); };
    if (o.contains(QStringLiteral("b"))) {
        V = o.value(QStringLiteral("b")).toBool();
        return true;
    }
    if (o.contains(QStringLiteral("i"))) {
        bool ok = false;
        V = texto("i").toLongLong(&ok);
        return ok;
    }
    if (o.contains(QStringLiteral("f"))) {
        V = o.value(QStringLiteral("f")).toDouble();
        return o.value(QStringLiteral("f")).isDouble();
    }
    if (o.contains(QStringLiteral("d"))) {
        V = QDate::fromString(texto("d"), Qt::ISODate);
        // fromString gives an invalid date for bad text instead of failing, so validity is the
        // test, as for the two time kinds below.
        return V.toDate().isValid();
    }
    if (o.contains(QStringLiteral("dt"))) {
        V = QDateTime::fromString(texto("dt"), Qt::ISODateWithMs);
        return V.toDateTime().isValid();
    }
    if (o.contains(QStringLiteral("t"))) {
        V = QTime::fromString(texto("t"), Qt::ISODateWithMs);
        return V.toTime().isValid();
    }
    if (o.contains(QStringLiteral("l"))) {
        QVariantList l;
        for (const QJsonValue& e : o.value(QStringLiteral("l")).toArray()) {
            QVariant v;
            // One unreadable element rejects the whole list; dropping just that one would quietly
            // change what an in-list condition matches.
            if (!Json_A_Valor(e, v)) return false;
            l << v;
        }
        V = l;
        return true;
    }
    if (o.value(QStringLiteral("s")).isString()) {
        V = texto("s");
        return true;
    }
    return false;
}

QJsonObject Lista_A_Json(const tListaCriterios& L) {
    QJsonObject o;
    o[QStringLiteral("op")] = QString::fromLatin1(kUniones[int(L.BoolOperatorKind)]);
    QJsonArray hijos;
    for (int i = 0; i < L.Count(); ++i) {
        const tNodoCriterio& n = L.Items(i);
        // IsItemList decides which of the two casts is valid, so it has to be asked before either.
        if (n.IsItemList()) {
            hijos.append(Lista_A_Json(static_cast<const tListaCriterios&>(n)));
            continue;
        }
        const auto& it = static_cast<const tItemCriterio&>(n);
        QJsonObject j;
        j[QStringLiteral("field")] = it.FieldName;
        j[QStringLiteral("operator")] = QString::fromLatin1(kOperadores[int(it.Operator)]);
        j[QStringLiteral("value")] = Valor_A_Json(it.Value);
        // The text shown for the value is stored beside it, as it can differ from what the value
        // converts to.
        j[QStringLiteral("text")] = it.DisplayValue;
        hijos.append(j);
    }
    o[QStringLiteral("items")] = hijos;
    return o;
}

// Reads a list into L; items on fields the view does not know and items it cannot read are left out.
bool Json_A_Lista(const QJsonObject& O, tListaCriterios& L, const std::function<bool(const QString&)>& Conocido, int Nivel) {
    if (Nivel > 32) return false;  // a text nested this deep is not a layout
    const QString op = O.value(QStringLiteral("op")).toString();
    const auto u = std::find_if(std::begin(kUniones), std::end(kUniones), [&](const char* n) { return op == QLatin1String(n); });
    // An unknown union rejects the list: a nested one is left out by its parent, and at the root
    // the view keeps the filter it has.
    if (u == std::end(kUniones)) return false;
    L.BoolOperatorKind = tOperadorLogico(u - std::begin(kUniones));
    for (const QJsonValue& h : O.value(QStringLiteral("items")).toArray()) {
        if (!h.isObject()) continue;
        const QJsonObject j = h.toObject();
        // Only lists are written with an "items" key, which is what tells them from single
        // conditions.
        if (j.contains(QStringLiteral("items"))) {
            tListaCriterios sub;
            // Read into a list of its own, so a failure halfway leaves nothing in L; one whose
            // conditions were all skipped is dropped too.
            if (!Json_A_Lista(j, sub, Conocido, Nivel + 1) || sub.Count() == 0) continue;
            L.AddItemList(sub.BoolOperatorKind).Assign(sub);
            continue;
        }
        const QString campo = j.value(QStringLiteral("field")).toString();
        const QString o = j.value(QStringLiteral("operator")).toString();
        const auto p = std::find_if(std::begin(kOperadores), std::end(kOperadores), [&](const char* n) { return o == QLatin1String(n); });
        QVariant v;
        if (campo.isEmpty() || !Conocido(campo) || p == std::end(kOperadores) || !Json_A_Valor(j.value(QStringLiteral("value")), v)) {
            qCDebug(lcGrid) << "layout: filter item skipped" << campo << o;
            continue;
        }
        const tOperadorCriterio op_item = tOperadorCriterio(p - std::begin(kOperadores));
        // Between needs its two values and in its list; anything else would filter wrongly.
        const bool lista = op_item == tOperadorCriterio::foBetween || op_item == tOperadorCriterio::foNotBetween ||
                           op_item == tOperadorCriterio::foInList || op_item == tOperadorCriterio::foNotInList;
        // Skips a mismatch either way: foInList with a single value, or foEqual with a list. The
        // next test also drops a between with one or three values.
        if (lista != (v.metaType().id() == QMetaType::QVariantList)) continue;
        if ((op_item == tOperadorCriterio::foBetween || op_item == tOperadorCriterio::foNotBetween) && v.toList().size() != 2) continue;
        // Without a stored text the value's own conversion is shown.
        L.AddItem(campo, op_item, v, j.value(QStringLiteral("text")).toString(v.toString()));
    }
    return true;
}

}  // namespace

void tVistaGrid::Guardar_Opciones(QJsonObject&) const {}
void tVistaGrid::Restaurar_Opciones(const QJsonObject&) {}

QString tVistaGrid::Guardar_Layout() const {
    QJsonObject o;
    o[QStringLiteral("version")] = kVersion;
    o[QStringLiteral("view")] = objectName();
    QJsonArray columnas;
    // The order of the array is the order of the columns; no position is stored apart.
    for (int i = 0; i < ColumnCount(); ++i) {
        const tColumnaGrid* c = Columns(i);
        QJsonObject j;
        j[QStringLiteral("field")] = c->FieldName();
        // The column's own name: a layout can bind it again to the field it stored.
        if (!c->objectName().isEmpty()) j[QStringLiteral("name")] = c->objectName();
        j[QStringLiteral("width")] = c->Width();
        j[QStringLiteral("visible")] = c->Visible();
        j[QStringLiteral("sortIndex")] = c->SortIndex();
        j[QStringLiteral("sortOrder")] = c->SortOrder() == Qt::AscendingOrder ? QStringLiteral("asc") : QStringLiteral("desc");
        j[QStringLiteral("groupIndex")] = c->GroupIndex();
        columnas.append(j);
    }
    o[QStringLiteral("columns")] = columnas;
    const tCriteriosFiltro& f = m_controlador->Filter();
    QJsonObject filtro = Lista_A_Json(f.Root());
    // Sits beside the root's "op" and "items" in the same object; Json_A_Lista ignores it and
    // Restaurar_Layout reads it separately.
    filtro[QStringLiteral("active")] = f.Active();
    o[QStringLiteral("filter")] = filtro;
    QJsonObject opciones;
    opciones[QStringLiteral("ColumnFiltering")] = m_filtrar_columnas;
    opciones[QStringLiteral("ColumnMoving")] = ColumnMoving;
    opciones[QStringLiteral("Navigator")] = NavigatorVisible();
    opciones[QStringLiteral("CellHints")] = CellHints;
    opciones[QStringLiteral("HeaderHints")] = HeaderHints;
    opciones[QStringLiteral("InvertSelect")] = InvertSelect;
    opciones[QStringLiteral("CellSelect")] = CellSelect();
    opciones[QStringLiteral("GroupsAlwaysExpanded")] = m_controlador->GroupsAlwaysExpanded();
    opciones[QStringLiteral("SummaryIgnoreNullValues")] = m_controlador->Summary().IgnoreNullValues;
    // Called after the common options are in, on the same object, so keys added there must not
    // reuse the names above.
    Guardar_Opciones(opciones);
    o[QStringLiteral("options")] = opciones;
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
}

bool tVistaGrid::Restaurar_Layout(const QString& Texto) {
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(Texto.toUtf8(), &e);
    // Valid JSON may still be an array at the top, so parsing without error is not enough.
    if (e.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcGrid) << objectName() << "layout not restored:" << e.errorString();
        return false;
    }
    const QJsonObject o = doc.object();
    // The columns are the one required part; a text without filter or options is accepted and
    // leaves those as they are.
    if (!o.value(QStringLiteral("columns")).isArray()) {
        qCWarning(lcGrid) << objectName() << "layout not restored: no columns";
        return false;
    }

    // Everything is read before anything changes.
    struct tCol {
        tColumnaGrid* C;
        int Ancho;
        bool Visible;
        int Orden;
        Qt::SortOrder Sentido;
        int Grupo;
    };
    std::vector<tCol> leidas;
    for (const QJsonValue& v : o.value(QStringLiteral("columns")).toArray()) {
        if (!v.isObject()) continue;
        const QJsonObject j = v.toObject();
        tColumnaGrid* c = GetColumnByFieldName(j.value(QStringLiteral("field")).toString());
        // The first entry for a column wins. A second one would put the same column twice into
        // m_columnas below.
        if (!c || std::any_of(leidas.begin(), leidas.end(), [c](const tCol& l) { return l.C == c; })) continue;
        // Width and visibility start from the column's present state and stay so if the text lacks
        // them; sort and grouping start from none.
        tCol l{c, c->Width(), c->Visible(), -1, Qt::AscendingOrder, -1};
        const int ancho = j.value(QStringLiteral("width")).toInt(-1);
        // A stored 5 becomes 8 and 9000 becomes 4000; zero, a negative or a missing width keeps
        // the present one.
        if (ancho > 0) l.Ancho = std::clamp(ancho, 8, 4000);
        l.Visible = j.value(QStringLiteral("visible")).toBool(c->Visible());
        // -1 means not sorted, and lower numbers are brought up to it.
        l.Orden = std::clamp(j.value(QStringLiteral("sortIndex")).toInt(-1), -1, 1000);
        l.Sentido = j.value(QStringLiteral("sortOrder")).toString() == QLatin1String("desc") ? Qt::DescendingOrder : Qt::AscendingOrder;
        // A column that does not allow grouping stays ungrouped whatever the text says.
        l.Grupo = c->Grouping ? std::clamp(j.value(QStringLiteral("groupIndex")).toInt(-1), -1, 1000) : -1;
        leidas.push_back(l);
    }
    tListaCriterios filtro;
    bool hay_filtro = false;
    // A filter stored without its "active" mark counts as active.
    bool filtro_activo = true;
    if (o.value(QStringLiteral("filter")).isObject()) {
        const QJsonObject jf = o.value(QStringLiteral("filter")).toObject();
        hay_filtro = Json_A_Lista(jf, filtro, [this](const QString& Campo) { return GetColumnByFieldName(Campo) != nullptr; }, 0);
        filtro_activo = jf.value(QStringLiteral("active")).toBool(true);
    }

    // The columns: the stored ones in their stored order first, the others after them as they were.
    m_actualizando = true;
    std::vector<tColumnaGrid*> orden;
    for (const tCol& l : leidas) orden.push_back(l.C);
    // With columns A B C D and a text that lists C and A, the result is C A B D. No column is lost
    // by a text that does not mention it.
    for (tColumnaGrid* c : m_columnas)
        if (std::find(orden.begin(), orden.end(), c) == orden.end()) orden.push_back(c);
    m_columnas = orden;
    // Cleared on all columns, also those absent from the text, so that an earlier sort or grouping
    // does not mix with the restored one.
    for (tColumnaGrid* c : m_columnas) {
        c->m_ordenada = false;
        c->m_indice_orden = -1;
        c->m_indice_grupo = -1;
    }
    for (const tCol& l : leidas) {
        l.C->m_ancho = l.Ancho;
        l.C->m_visible = l.Visible;
        // The stored sort is taken only where the column allows sorting; otherwise it stays
        // unsorted as cleared above.
        if (l.Orden >= 0 && l.C->Sorting) {
            l.C->m_ordenada = true;
            l.C->m_indice_orden = l.Orden;
            l.C->m_orden = l.Sentido;
        }
        l.C->m_indice_grupo = l.Grupo;
    }
    m_actualizando = false;

    // One change of the filter, then grouping and sort: in grid mode the shell reopens its query
    // for the filter and for the sort, not once per column.
    tCriteriosFiltro& f = m_controlador->Filter();
    // A filter that was read but holds no conditions still replaces the present one, while a
    // missing or rejected one leaves it alone.
    if (hay_filtro) {
        f.BeginUpdate();
        f.Root().Assign(filtro);
        f.SetActive(filtro_activo);
        f.Changed();
        f.EndUpdate();
    }
    // Absent options give an empty object, so every isBool test below fails and the settings stay.
    // The same test skips a value of the wrong kind.
    const QJsonObject opciones = o.value(QStringLiteral("options")).toObject();
    if (opciones.value(QStringLiteral("ColumnFiltering")).isBool()) SetColumnFiltering(opciones.value(QStringLiteral("ColumnFiltering")).toBool());
    if (opciones.value(QStringLiteral("ColumnMoving")).isBool()) ColumnMoving = opciones.value(QStringLiteral("ColumnMoving")).toBool();
    if (opciones.value(QStringLiteral("Navigator")).isBool()) SetNavigatorVisible(opciones.value(QStringLiteral("Navigator")).toBool());
    if (opciones.value(QStringLiteral("CellHints")).isBool()) CellHints = opciones.value(QStringLiteral("CellHints")).toBool();
    if (opciones.value(QStringLiteral("HeaderHints")).isBool()) HeaderHints = opciones.value(QStringLiteral("HeaderHints")).toBool();
    if (opciones.value(QStringLiteral("InvertSelect")).isBool()) InvertSelect = opciones.value(QStringLiteral("InvertSelect")).toBool();
    if (opciones.value(QStringLiteral("CellSelect")).isBool()) SetCellSelect(opciones.value(QStringLiteral("CellSelect")).toBool());
    if (opciones.value(QStringLiteral("GroupsAlwaysExpanded")).isBool())
        m_controlador->SetGroupsAlwaysExpanded(opciones.value(QStringLiteral("GroupsAlwaysExpanded")).toBool());
    if (opciones.value(QStringLiteral("SummaryIgnoreNullValues")).isBool())
        m_controlador->Summary().IgnoreNullValues = opciones.value(QStringLiteral("SummaryIgnoreNullValues")).toBool();
    Restaurar_Opciones(opciones);
    // From here on others are told, so the columns, filter and options must all be in place. The
    // model comes first, ahead of the listeners to ColumnasCambiadas, then grouping and sort
    // follow from the indexes set above.
    m_modelo->Columnas_Cambiadas();
    Q_EMIT ColumnasCambiadas();
    Actualizar_Agrupacion();
    Actualizar_Orden();
    // Null because the change is not limited to one column.
    Columna_Cambiada(nullptr);
    return true;
}
