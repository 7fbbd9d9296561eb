// Grid filter and sort as SQL.
#include "shell/grids/FiltroSqlVista.h"

#include "data/EstructuraBd.h"
#include "data/RegistrosBd.h"
#include "data/TextoSql.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "base/Avisos.h"
#include "shell/grids/InfocxGrid.h"

#include <QCoreApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>

// Turns a grid's filter tree and sort columns into SQL text: a WHERE condition and an ORDER BY
// list. Servicios_Grid_Datos hands out callbacks that ask the active view for both;
// Filtro_Sql_Vista sets up the field checks and lookup definitions, Texto_Lista walks the tree,
// and Texto_Item writes each condition, going through Texto_Lookup for looked-up columns. Names
// enter the text unquoted, so they are checked first, while values go in as literals through
// Valor_Sql or Literal_Sql. Whatever cannot be said in SQL is thrown as tErrorFiltroSql, and the
// grid callback answers that by clearing the view's filter.
Q_DECLARE_LOGGING_CATEGORY(lcGrids)

namespace {
using O = tOperadorCriterio;

// Names are written into the SQL without quotes, so the whole text must be one identifier: a
// letter of any alphabet or an underscore, then letters, digits 0-9 or underscores. An empty name,
// a dot, a space or a semicolon fails.
bool Es_Nombre(const QString& N) {
    static const QRegularExpression re(QStringLiteral("^[\\p{L}_][\\p{L}0-9_]*$"));
    return re.match(N).hasMatch();
}

// Gate for field names: returns the trimmed name or throws with it, so that the handler can tell
// which column was refused. Without a Campo_Valido function every name is refused.
QString Campo(const QString& Nombre, const tOpcionesFiltroSql& Op) {
    const QString n = Nombre.trimmed();
    if (!Es_Nombre(n) || !Op.Campo_Valido || !Op.Campo_Valido(n))
        throw tErrorFiltroSql(QStringLiteral("Unknown filter field \"%1\"").arg(Nombre).toStdString(), n);
    return n;
}

// Gives the operators that take several values one shape to work on. A single value becomes a list
// of one, so "in list" accepts it while "between" refuses it for not having two.
QVariantList Lista(const QVariant& V) {
    if (V.metaType().id() == QMetaType::QVariantList) return V.toList();
    if (V.metaType().id() == QMetaType::QStringList) {
        QVariantList r;
        for (const QString& s : V.toStringList()) r << s;
        return r;
    }
    return {V};
}

// Declared ahead because Texto_Lookup and Texto_Item call each other.
QString Texto_Item(const tItemCriterio& I, const tOpcionesFiltroSql& Op);

// Tells keys from typed names by the value's type: whole numbers are keys, text is not. Null
// counts as a key, so a test for blank goes to the key field, and a list counts only if all its
// elements do.
bool Es_Clave(const QVariant& V) {
    if (!V.isValid() || V.isNull()) return true;
    switch (V.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        case QMetaType::QVariantList:
            for (const QVariant& x : V.toList())
                if (!Es_Clave(x)) return false;
            return true;
        default:
            return false;
    }
}

// Must name the same operators that Positivo turns round. One listed only here would be negated
// twice, inside the subquery and again around it.
bool Negativo(O Op) { return Op == O::foNotEqual || Op == O::foNotLike || Op == O::foNotBetween || Op == O::foNotInList; }
O Positivo(O Op) {
    switch (Op) {
        case O::foNotEqual: return O::foEqual;
        case O::foNotLike: return O::foLike;
        case O::foNotBetween: return O::foBetween;
        case O::foNotInList: return O::foInList;
        default: return Op;
    }
}

// A lookup column: the header's list gives keys, filtered on the key field of the list's own
// table (its index serves); a name typed into a condition is looked for among the names of
// the lookup table, and the rows whose key is one of those match. Table and field names come
// from the dataset's own lookup definitions and pass the same name checks; values go in as
// literals.
QString Texto_Lookup(const tItemCriterio& I, const tOpcionesFiltroSql& Op, const tOpcionesFiltroSql::tLookup& L) {
    tItemCriterio k;
    k.Operator = I.Operator;
    k.Value = I.Value;
    k.DisplayValue = I.DisplayValue;
    // "Like" works on text even when the value typed is a number, so 12 is looked for within the
    // names and not among the keys.
    if (Es_Clave(I.Value) && I.Operator != O::foLike && I.Operator != O::foNotLike) {
        k.FieldName = L.Clave;
        return Texto_Item(k, Op);
    }
    if (!Es_Nombre(L.Tabla) || !Es_Nombre(L.Clave_Tabla) || !Es_Nombre(L.Nombre))
        throw tErrorFiltroSql(QStringLiteral("Unknown filter field \"%1\"").arg(I.FieldName).toStdString(),
                              I.FieldName.trimmed());
    const QString clave = Campo(L.Clave, Op);
    // The names are tested inside the lookup table, where only its name field may be written.
    tOpcionesFiltroSql dentro = Op;
    // The inner condition is on a plain field of the lookup table; with the lookup function still
    // set, Texto_Item could take that name for a lookup column again.
    dentro.Lookup = nullptr;
    const QString nombre = L.Nombre;
    dentro.Campo_Valido = [nombre](const QString& C) { return C.compare(nombre, Qt::CaseInsensitive) == 0; };
    k.FieldName = L.Nombre;
    // The subquery always looks for the names that do match; a negative operator is applied
    // outside, to the keys found. "Not like '%ana%'" on key K becomes (K IS NULL OR K NOT IN
    // (select ... like '%ana%' ...)).
    k.Operator = Positivo(I.Operator);
    // Null keys are kept out of the subquery because a single NULL in its result would make NOT IN
    // true for no row. The three texts go in through one arg call, so a "%1" inside a typed value
    // is not taken for a placeholder.
    const QString sub = QStringLiteral("select %1 from %2 where %1 IS NOT NULL and (%3)")
                            .arg(L.Clave_Tabla, L.Tabla, Texto_Item(k, dentro));
    // A row without a value shows no name: it matches "is not" and "does not contain".
    if (Negativo(I.Operator)) return QStringLiteral("(%1 IS NULL OR %1 NOT IN (%2))").arg(clave, sub);
    return QStringLiteral("%1 IN (%2)").arg(clave, sub);
}

// Writes one condition without outer parentheses; Texto_Lista adds them. Lookups are tried first,
// because their column name need not be a field of the table and Campo could refuse it.
QString Texto_Item(const tItemCriterio& I, const tOpcionesFiltroSql& Op) {
    tOpcionesFiltroSql::tLookup l;
    if (Op.Lookup && !I.FieldName.contains(QLatin1Char(';')) && Op.Lookup(I.FieldName.trimmed(), l))
        return Texto_Lookup(I, Op, l);
    // Only the first name of a field list such as "A;B" is checked here; the equality branch
    // checks each of them as it writes it.
    const QString f = Campo(I.FieldName.section(QLatin1Char(';'), 0, 0), Op);
    const bool nulo = !I.Value.isValid() || I.Value.isNull();
    switch (I.Operator) {
        case O::foEqual:
        case O::foNotEqual: {
            const bool igual = I.Operator == O::foEqual;
            // In SQL "= NULL" is true for no row, so blanks need IS NULL.
            if (nulo) return f + (igual ? QLatin1String(" IS NULL") : QLatin1String(" IS NOT NULL"));
            // A column of several key fields compares each in turn.
            const QStringList campos = I.FieldName.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            if (campos.size() > 1) {
                const QVariantList valores = Lista(I.Value);
                // Values pair with fields by position: "A;B" with 1 and 2 gives (A = 1) AND (B =
                // 2), and "not equal" wraps the whole in NOT, so a row differing in one field is
                // enough.
                if (valores.size() != campos.size())
                    throw tErrorFiltroSql("A multi-field filter needs one value per field");
                QStringList partes;
                for (int i = 0; i < campos.size(); ++i)
                    partes << QStringLiteral("(%1 = %2)").arg(Campo(campos[i], Op), Valor_Sql(valores[i]));
                const QString y = partes.join(QLatin1String(" AND "));
                return igual ? y : QStringLiteral("NOT (%1)").arg(y);
            }
            return QStringLiteral("%1 %2 %3").arg(f, igual ? QStringLiteral("=") : QStringLiteral("<>"), Valor_Sql(I.Value));
        }
        case O::foLess:
        case O::foLessEqual:
        case O::foGreater:
        case O::foGreaterEqual: {
            if (nulo) throw tErrorFiltroSql("A comparison needs a value");
            static const char* const ops[] = {"<", "<=", ">", ">="};
            // The operator's distance from foLess picks the sign, so the four comparison operators
            // must stay consecutive in the enum and in the order of this table.
            const int k = int(I.Operator) - int(O::foLess);
            return QStringLiteral("%1 %2 %3").arg(f, QLatin1String(ops[k]), Valor_Sql(I.Value));
        }
        case O::foLike:
        case O::foNotLike: {
            const bool como = I.Operator == O::foLike;
            if (nulo) return f + (como ? QLatin1String(" IS NULL") : QLatin1String(" IS NOT NULL"));
            // The value is used as a pattern just as it comes, so % and _ are wildcards unless
            // already escaped. The C++ text '\\' reaches SQL as a single backslash, the same
            // character Patron_Literal puts in.
            return QStringLiteral("%1 %2 %3 ESCAPE '\\'")
                .arg(f, como ? QStringLiteral("LIKE") : QStringLiteral("NOT LIKE"), Literal_Sql(I.Value.toString()));
        }
        case O::foBetween:
        case O::foNotBetween: {
            const QVariantList v = Lista(I.Value);
            if (v.size() != 2) throw tErrorFiltroSql("Between needs two values");
            return QStringLiteral("%1 %2 %3 AND %4")
                .arg(f, I.Operator == O::foBetween ? QStringLiteral("BETWEEN") : QStringLiteral("NOT BETWEEN"),
                     Valor_Sql(v[0]), Valor_Sql(v[1]));
        }
        case O::foInList:
        case O::foNotInList: {
            const QVariantList v = Lista(I.Value);
            // IN () with nothing inside is not valid SQL.
            if (v.isEmpty()) throw tErrorFiltroSql("A list filter needs values");
            QStringList t;
            for (const QVariant& x : v) t << Valor_Sql(x);
            return QStringLiteral("%1 %2 (%3)")
                .arg(f, I.Operator == O::foInList ? QStringLiteral("IN") : QStringLiteral("NOT IN"), t.join(QLatin1String(", ")));
        }
        default:
            break;
    }
    // The date ranges, from today's midnight.
    const tRangoFechas r = tCriteriosFiltro::Rango_Fechas(I.Operator, Op.Hoy, Op.Primer_Dia);
    // The range is half open: the start belongs to it, the end does not, so an end at midnight
    // takes in every time of the day before. An operator that gives neither bound falls through to
    // the error.
    QStringList partes;
    if (r.Desde) partes << QStringLiteral("(%1 >= %2)").arg(f, Valor_Sql(*r.Desde));
    if (r.Hasta) partes << QStringLiteral("(%1 < %2)").arg(f, Valor_Sql(*r.Hasta));
    if (partes.isEmpty()) throw tErrorFiltroSql("Unknown filter operator");
    return partes.join(QLatin1String(" AND "));
}

// Joins the children with the list's own operator, going down into nested lists. Each child gets
// parentheses, so AND and OR at different levels keep the tree's grouping. Children without text
// are dropped, and a list left with none returns empty text, even a negated one.
QString Texto_Lista(const tListaCriterios& L, const tOpcionesFiltroSql& Op) {
    QStringList hijos;
    for (int i = 0; i < L.Count(); ++i) {
        const tNodoCriterio& n = L.Items(i);
        QString t;
        if (n.IsItemList()) {
            t = Texto_Lista(static_cast<const tListaCriterios&>(n), Op);
        } else {
            const auto& item = static_cast<const tItemCriterio&>(n);
            // Errors about a value do not know their column, so the item's first field is added
            // here for the message to the user. An error that already names a field goes on
            // unchanged.
            try {
                t = Texto_Item(item, Op);
            } catch (const tErrorFiltroSql& e) {
                if (!e.Campo.isEmpty()) throw;
                throw tErrorFiltroSql(e.what(), item.FieldName.section(QLatin1Char(';'), 0, 0).trimmed());
            }
        }
        if (!t.isEmpty()) hijos << QStringLiteral("(%1)").arg(t);
    }
    if (hijos.isEmpty()) return {};
    const bool o = L.BoolOperatorKind == tOperadorLogico::fboOr || L.BoolOperatorKind == tOperadorLogico::fboNotOr;
    const QString t = hijos.join(o ? QLatin1String(" OR ") : QLatin1String(" AND "));
    // The negated kinds join like their plain ones and negate the result: fboNotOr over A = 1 and
    // B = 2 gives NOT ((A = 1) OR (B = 2)).
    const bool no = L.BoolOperatorKind == tOperadorLogico::fboNotAnd || L.BoolOperatorKind == tOperadorLogico::fboNotOr;
    return no ? QStringLiteral("NOT (%1)").arg(t) : t;
}

// Seventeen significant digits are enough to read back the same double, and QString::number writes
// a decimal point whatever the locale: 0.1 becomes 0.10000000000000001.
QString Numero(double D) {
    QString t = QString::number(D, 'g', 17);
    return t;
}
}  // namespace

void Quitar_Filtro_Rechazado(tVistaGrid& Vista, const tErrorFiltroSql& Error) {
    qCWarning(lcGrids) << "the filter of" << Vista.objectName() << "cannot be said in SQL:" << Error.what();
    const tColumnaGrid* col = Error.Campo.isEmpty() ? nullptr : Vista.GetColumnByFieldName(Error.Campo);
    const QString columna = col ? col->Caption() : QString();
    if (tControladorDatos* c = Vista.DataController()) {
        // Lives only for this block, around the clearing of the filter; it is gone before the view
        // is repainted.
        tEventosGridInactivos sin_eventos;
        c->Filter().Clear();
    }
    Vista.Repintar();
    const QString texto =
        columna.isEmpty()
            ? QStringLiteral("The filter cannot be applied to this list, so it has been removed.")
            : QStringLiteral("The filter on the column \"%1\" cannot be applied to this list, so it has been removed.")
                  .arg(columna);
    // Queued, so the message appears once control is back in the event loop and not in the middle
    // of gathering the criteria. The text is captured by value because this function has returned
    // by then.
    QMetaObject::invokeMethod(
        qApp, [texto]() { Avisar(QString(), texto, taAdvertencia); }, Qt::QueuedConnection);
}

// Literals are written in fixed forms that do not depend on the user's locale. A null gives the
// bare word NULL, so callers that need a blank test must write IS NULL themselves.
QString Valor_Sql(const QVariant& V) {
    if (!V.isValid() || V.isNull()) return QStringLiteral("NULL");
    switch (V.metaType().id()) {
        case QMetaType::Bool:
            return V.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return QString::number(V.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return Numero(V.toDouble());
        case QMetaType::QDate:
            return QStringLiteral("'%1'").arg(V.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        case QMetaType::QTime:
            return QStringLiteral("'%1'").arg(V.toTime().toString(QStringLiteral("HH:mm:ss")));
        case QMetaType::QDateTime: {
            const QDateTime d = V.toDateTime();
            // A date-time at midnight is written as a plain date; at half past two in the
            // afternoon it carries 14:30:00 after the date.
            if (d.time() == QTime(0, 0)) return QStringLiteral("'%1'").arg(d.date().toString(QStringLiteral("yyyy-MM-dd")));
            return QStringLiteral("'%1'").arg(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        }
        default:
            // Everything else as text: quotes doubled; line breaks stay inside the literal,
            // which both engines read as they are.
            return Literal_Sql(V.toString());
    }
}

// Makes typed text match itself inside a LIKE pattern: 50%_a becomes 50\%\_a. The backslash is
// escaped too, being the escape character. Quotes are left alone here; Literal_Sql sees to them
// when the pattern is written.
QString Patron_Literal(const QString& Texto) {
    QString r;
    r.reserve(Texto.size() + 4);
    for (const QChar c : Texto) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

QString Texto_Filtro_Sql(const tListaCriterios& Raiz, const tOpcionesFiltroSql& Opciones) {
    return Texto_Lista(Raiz, Opciones);
}

// Puts the master-detail condition first and then adds the view's own filter when it is in use. No
// view, or nothing to filter, gives empty text. Throws tErrorFiltroSql when a name or a condition
// cannot be written.
QString Filtro_Sql_Vista(tVistaGrid* Vista, const QString& Campos_Detalle, const QVariant& Valor_Maestro,
                         const QDate& Hoy, const std::function<bool(const QString&)>& Campo_Valido) {
    if (!Vista) return {};
    tControladorDatos* c = Vista->DataController();
    tDataset* d = c ? c->DataSet() : nullptr;
    tOpcionesFiltroSql op;
    op.Hoy = Hoy;
    op.Primer_Dia = QLocale().firstDayOfWeek();
    if (Campo_Valido) op.Campo_Valido = Campo_Valido;
    else op.Campo_Valido = [d](const QString& Campo) {
        if (!d) return false;
        const tCampo* f = d->FindField(Campo);
        // Lookup and calculated fields live only in the program, not in the table.
        return f && f->FieldKind == tClaseCampo::fkData;
    };
    // Returning false makes Texto_Item treat the name as an ordinary field, which must then pass
    // Campo_Valido.
    op.Lookup = [d](const QString& Campo, tOpcionesFiltroSql::tLookup& L) {
        // A list sorted by a looked-up column brings its names along in a column of the same
        // name, found first by name: the filter still goes by the lookup's key.
        const tCampo* f = nullptr;
        for (int i = 0; d && i < d->FieldCount() && !f; ++i) {
            const tCampo& c = d->Fields(i);
            if (c.FieldKind == tClaseCampo::fkLookup && c.FieldName.compare(Campo, Qt::CaseInsensitive) == 0) f = &c;
        }
        if (!f || !f->LookupDataSet) return false;
        // One key field only: a lookup on several keys has no single key to filter.
        if (f->KeyFields.contains(QLatin1Char(';')) || f->LookupKeyFields.contains(QLatin1Char(';'))) return false;
        L.Clave = f->KeyFields.trimmed();
        L.Tabla = Nombre_Tabla_Bd(*f->LookupDataSet);
        L.Clave_Tabla = f->LookupKeyFields.trimmed();
        L.Nombre = f->LookupResultField.trimmed();
        // Only names of the known schema reach the text.
        const TablaBd* t = Buscar_Tabla_Bd(L.Tabla);
        return !L.Clave.isEmpty() && t && t->Campo(L.Clave_Tabla) && t->Campo(L.Nombre);
    };
    QString r;
    // Takes a single detail field, since a list with semicolons fails Es_Nombre. With a null
    // master value the condition reads "field = NULL", which holds for no row.
    if (!Campos_Detalle.isEmpty()) {
        const QString campo = Campos_Detalle.trimmed();
        if (!Es_Nombre(campo) || !op.Campo_Valido(campo))
            throw tErrorFiltroSql(QStringLiteral("Unknown filter field \"%1\"").arg(campo).toStdString(), campo);
        r = QStringLiteral("%1 = %2").arg(campo, Valor_Sql(Valor_Maestro));
    }
    if (c && c->Filter().En_Uso()) Anadir_Filtro(Texto_Filtro_Sql(c->Filter().Root(), op), r);
    return r;
}

// The case of a name's first letter carries its direction: "Fecha;codigo" gives "Fecha ASC, codigo
// DESC". Empty parts and those not shaped like a name are skipped. Nothing here checks that the
// field exists.
QString Orden_Sql_Lista(const QString& Lista) {
    QStringList r;
    for (const QString& p : Lista.split(QLatin1Char(';'))) {
        const QString n = p.trimmed();
        if (n.isEmpty() || !Es_Nombre(n)) continue;
        const QChar c = n.at(0);
        // Only A to Z and the capital Ñ mean ascending; anything else, a leading underscore
        // included, means descending.
        const bool asc = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QChar(0x00D1);
        r << n + (asc ? QLatin1String(" ASC") : QLatin1String(" DESC"));
    }
    return r.join(QLatin1String(", "));
}

// Card views take their order from Lista; the others ignore it and use the columns the view is
// sorted by, in the sequence SortedColumns gives them. Empty text means no order. Campo_Valido,
// when given, takes the place of the search in the dataset.
QString Orden_Sql_Vista(tVistaGrid* Vista, const QString& Lista,
                        const std::function<bool(const QString&)>& Campo_Valido) {
    if (!Vista) return {};
    if (Vista->Kind() == tTipoVista::Tarjetas) return Orden_Sql_Lista(Lista);
    tDataset* d = Vista->DataController() ? Vista->DataController()->DataSet() : nullptr;
    QStringList r;
    for (int i = 0; i < Vista->SortedItemCount(); ++i) {
        const tColumnaGrid* col = Vista->SortedColumns(i);
        const QString n = col->FieldName();
        // A column on a field the table does not have cannot be sorted by the engine.
        if (!Es_Nombre(n) || (Campo_Valido ? !Campo_Valido(n) : (d && !d->FindField(n)))) continue;
        r << n + (col->SortOrder() == Qt::DescendingOrder ? QLatin1String(" DESC") : QLatin1String(" ASC"));
    }
    return r.join(QLatin1String(", "));
}

tServiciosGrid Servicios_Grid_Datos() {
    tServiciosGrid s;
    s.Criterios = [](tGrid* Grid, const QString& Orden_Defecto, const std::function<bool(const QString&)>& Ordenable,
                     const std::function<bool(const QString&)>& Filtrable) {
        tCriteriosGrid c;
        tVistaGrid* vista = Grid ? Grid->ActiveView() : nullptr;
        if (!vista) return c;
        // An order is given only in grid mode, whereas the filter below is asked for in either
        // mode.
        if (vista->DataController() && vista->DataController()->GridMode()) {
            c.Modo_Grid = true;
            c.Orden = Orden_Sql_Vista(vista, Orden_Defecto, Ordenable);
        }
        try {
            c.Filtro = Filtro_Sql_Vista(vista, QString(), QVariant(), QDate::currentDate(), Filtrable);
        } catch (const tErrorFiltroSql& e) {
            // The filter text stays empty after this, so the caller gets usable criteria and the
            // list is shown unfiltered instead of failing.
            Quitar_Filtro_Rechazado(*vista, e);
        }
        return c;
    };
    // Returns true only when this call turned the updates off. Reanudar_Repintado turns them on
    // without asking, so it belongs only after a true; otherwise an inner pair would end the pause
    // of an outer one.
    s.Detener_Repintado = [](tGrid* Grid) {
        if (!Grid->updatesEnabled()) return false;
        Grid->setUpdatesEnabled(false);
        return true;
    };
    s.Reanudar_Repintado = [](tGrid* Grid) { Grid->setUpdatesEnabled(true); };
    return s;
}
