// The item model of a grid view.
#include "platform/grid/ModeloGrid.h"

#include "platform/grid/TextoEditor.h"

#include "platform/db/Dataset.h"
#include "platform/system/vista/IconoEstandar.h"
#include "platform/grid/TextosGrid.h"
#include "platform/grid/VistaGrid.h"

#include <QFont>
#include <QImage>
#include <QLocale>
#include <QStyle>
#include <QApplication>

tModeloGrid::tModeloGrid(tVistaGrid* Vista) : QAbstractTableModel(Vista), m_vista(Vista), m_imagenes(64) {
    setObjectName(QStringLiteral("Modelo"));
    tControladorDatos* c = Vista->DataController();
    connect(c, &tControladorDatos::FilasCambiadas, this, &tModeloGrid::Filas_Cambiadas);
    connect(c, &tControladorDatos::RegistroCambiado, this, [this, c](qint64 Registro) {
        const int f = c->Fila_De_Registro(Registro);
        m_imagenes.clear();
        if (f >= 0 && m_columnas > 0) Q_EMIT dataChanged(index(f, 0), index(f, m_columnas - 1));
    });
    // One row added in grid mode: the rows after it keep what the view measured of them.
    connect(c, &tControladorDatos::FilaPorInsertar, this, [this](int Fila) { beginInsertRows(QModelIndex(), Fila, Fila); });
    connect(c, &tControladorDatos::FilaInsertada, this, [this](int Fila) {
        // Pictures are kept by record number, which moved for the rows after it.
        m_imagenes.clear();
        if (m_fila_actual >= Fila) ++m_fila_actual;
        m_filas = rowCount();
        endInsertRows();
    });
}

void tModeloGrid::Filas_Cambiadas() {
    const int filas = rowCount();
    if (m_vista->DataController()->GridMode() && filas == m_filas && filas > 0 && m_columnas > 0) {
        // A list read page by page, read again with as many rows (a record saved, a refresh):
        // the rows keep their places and only their values are drawn again. A reset would lay
        // the table and its headers out anew and set the columns' widths again, and the table
        // would be painted once for the reset and once more for the widths. The current row is
        // kept: the rows' indicator is drawn again only where it was and where the view puts it
        // next (a sort moves the current record to another row, whose mark the header alone
        // draws: it is not a cell of the rows).
        m_imagenes.clear();
        m_lookups.clear();
        Q_EMIT dataChanged(index(0, 0), index(filas - 1, m_columnas - 1));
        return;
    }
    if (filas == 0 && m_filas == 0) {
        // No rows before and none now (another album without songs; a list closed, reopened
        // for its fields alone or bound to another view while closed, as a window's set-up does
        // several times before it shows): nothing the view shows changed, and a reset would lay
        // the table out and draw it again for nothing.
        m_imagenes.clear();
        m_lookups.clear();
        m_fila_actual = -1;
        return;
    }
    m_reiniciando_filas = true;
    beginResetModel();
    m_imagenes.clear();
    m_lookups.clear();
    m_fila_actual = -1;
    m_filas = filas;
    endResetModel();
    m_reiniciando_filas = false;
}

void tModeloGrid::Columnas_Cambiadas() {
    beginResetModel();
    m_columnas = m_vista->ColumnCount();
    m_lookups.clear();
    m_filas = rowCount();
    endResetModel();
}

int tModeloGrid::rowCount(const QModelIndex& Padre) const {
    return Padre.isValid() ? 0 : m_vista->DataController()->RowCount();
}

int tModeloGrid::columnCount(const QModelIndex& Padre) const { return Padre.isValid() ? 0 : m_columnas; }

Qt::ItemFlags tModeloGrid::flags(const QModelIndex& I) const {
    if (!I.isValid()) return Qt::NoItemFlags;
    // The design's grids never edit in place: records are edited in their dialogs.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void tModeloGrid::SetFilaActual(int Fila) { m_fila_actual = Fila; }

static bool Es_Numero(const QVariant& V) {
    switch (V.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float: return true;
        default: return false;
    }
}

QString tModeloGrid::Texto_Valor(const tColumnaGrid& C, const QVariant& V) const {
    const tPropiedadesEditor* p = C.Properties();
    if (!p || p->Tipo != tTipoEditor::Lookup) return Texto_Editor(p, V);
    if (V.isNull() || !p->ListSource) return QString();
    tDataset* d = p->ListSource;
    // A grid shows many rows: the lookup texts are kept until the list dataset changes.
    if (m_version_lookup.value(d) != d->Version()) {
        m_lookups.clear();
        m_version_lookup.insert(d, d->Version());
    }
    const QString k = C.FieldName() + QChar(0x1F) + V.toString();
    auto it = m_lookups.constFind(k);
    if (it == m_lookups.constEnd())
        it = m_lookups.insert(k, d->Active() ? d->Lookup(p->KeyFieldNames, V, p->ListFieldNames) : QVariant());
    return it->toString();
}

QString tModeloGrid::Texto_Grupo(int Fila) const {
    tControladorDatos* c = m_vista->DataController();
    const QString campo = c->Campo_Grupo(Fila);
    tColumnaGrid* col = m_vista->GetColumnByFieldName(campo);
    const QVariant v = c->Valor_Grupo(Fila);
    QString t = (col ? col->Caption() : campo) + QStringLiteral(" : ") +
                (col ? Texto_Valor(*col, v) : v.toString());
    if (v.metaType().id() == QMetaType::Bool && !(col && col->Properties()))
        t += v.toBool() ? TextosGrid::Verdadero() : TextosGrid::Falso();
    QStringList sumarios;
    for (const tItemSumario& s : c->Summary().DefaultGroupSummaryItems) {
        if (s.Position != tPosicionSumario::spGroupRow || s.Kind == tTipoSumario::skNone) continue;
        sumarios << s.Texto(c->Calcular_Sumario(s.Kind, s.FieldName, Fila));
    }
    if (!sumarios.isEmpty()) t += QStringLiteral(" (") + sumarios.join(QStringLiteral(", ")) + QLatin1Char(')');
    return t;
}

QString tModeloGrid::Texto_Pie_Grupo(int Fila, const tColumnaGrid& C) const {
    tControladorDatos* c = m_vista->DataController();
    QStringList t;
    for (const tItemSumario& s : c->Summary().DefaultGroupSummaryItems) {
        if (s.Position != tPosicionSumario::spGroupFooter || s.Kind == tTipoSumario::skNone) continue;
        if (s.FieldName.compare(C.FieldName(), Qt::CaseInsensitive) != 0) continue;
        t << s.Texto(c->Calcular_Sumario(s.Kind, s.FieldName, Fila));
    }
    return t.join(QStringLiteral("; "));
}

// A record's cell: its record, and its content style and value once first asked for.
struct tModeloGrid::tCelda {
    qint64 Registro = -1;
    bool Con_Estilo = false;
    tEstiloGrid* Estilo = nullptr;  // the window's own rule's style, if it gives one
    bool Con_Valor = false;
    QVariant Valor;
};

QVariant tModeloGrid::Datos_Celda(tCelda& Celda, const tColumnaGrid& C, int Rol) const {
    tControladorDatos* ctl = m_vista->DataController();
    const qint64 r = Celda.Registro;
    const tPropiedadesEditor* p = C.Properties();
    // The view asks a cell for half a dozen roles at each paint; the value is read only for the
    // roles that depend on it (the styles' roles never do).
    switch (Rol) {
        case Qt::ForegroundRole:
        case Qt::BackgroundRole:
        case Qt::FontRole: return Estilo_Celda(Celda, C, Rol);
        case Qt::DecorationRole:
            if (!p || p->Tipo != tTipoEditor::ImagenLookup) return {};
            break;
        case RolImagen:
            if (!p || p->Tipo != tTipoEditor::Imagen) return {};
            break;
        case Qt::ToolTipRole:
            if (!m_vista->CellHints) return {};
            break;
        case Qt::CheckStateRole:
            if (p && p->Tipo != tTipoEditor::Booleano) return {};
            break;
        case Qt::TextAlignmentRole:
            if (p) return QVariant::fromValue(C.Alineacion_Horizontal() | Qt::AlignVCenter);
            break;
        case Qt::DisplayRole:
        case Qt::EditRole:
        case RolValor: break;
        default: return {};
    }
    if (!Celda.Con_Valor) {
        Celda.Valor = ctl->Valor(r, C.FieldName());
        Celda.Con_Valor = true;
    }
    const QVariant& v = Celda.Valor;
    switch (Rol) {
        case Qt::DisplayRole: return Texto_Valor(C, v);
        case Qt::EditRole:
        case RolValor: return v;
        case Qt::ToolTipRole: {
            if (!m_vista->CellHints) return {};
            if (p && (p->Tipo == tTipoEditor::Memo || p->Tipo == tTipoEditor::MemoBoton)) return v.toString().left(2000);
            const QString t = Texto_Valor(C, v);
            return t.isEmpty() ? QVariant() : QVariant(t);
        }
        case Qt::CheckStateRole:
            if ((p && p->Tipo == tTipoEditor::Booleano) || (!p && v.metaType().id() == QMetaType::Bool))
                return v.isNull() ? QVariant() : QVariant(v.toBool() ? Qt::Checked : Qt::Unchecked);
            return {};
        case Qt::DecorationRole:
            if (p && p->Tipo == tTipoEditor::ImagenLookup) {
                const tItemImagen* it = p->Item(v);
                if (it && it->ImageIndex >= 0 && it->ImageIndex < p->Images.size()) return p->Images.at(it->ImageIndex);
            }
            return {};
        case RolImagen: {
            if (!p || p->Tipo != tTipoEditor::Imagen || v.isNull()) return {};
            const QString k = QString::number(r) + QChar(0x1F) + C.FieldName();
            if (QImage* i = m_imagenes.object(k)) return *i;
            QImage i = QImage::fromData(v.toByteArray());
            if (i.isNull()) return {};
            // Cells are small: keep a modest copy, not the stored picture.
            if (i.width() > 256 || i.height() > 256) i = i.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            m_imagenes.insert(k, new QImage(i));
            return i;
        }
        case Qt::TextAlignmentRole: {
            Qt::Alignment a = C.Alineacion_Horizontal();
            if (!p && Es_Numero(v)) a = Qt::AlignRight;
            return QVariant::fromValue(a | Qt::AlignVCenter);
        }
        default: return {};
    }
}

QVariant tModeloGrid::Estilo_Celda(tCelda& Celda, const tColumnaGrid& C, int Rol) const {
    if (!Celda.Con_Estilo) {
        if (m_vista->OnGetContentStyle)
            Celda.Estilo = m_vista->OnGetContentStyle(*m_vista, Celda.Registro, const_cast<tColumnaGrid&>(C));
        Celda.Con_Estilo = true;
    }
    tEstiloGrid* e = Celda.Estilo;
    const tEstiloGrid& contenido = m_vista->Styles().Content;
    if (Rol == Qt::ForegroundRole) {
        const QColor c = e && e->TextColor.isValid() ? e->TextColor : contenido.TextColor;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    if (Rol == Qt::BackgroundRole) {
        const QColor c = e && e->Color.isValid() ? e->Color : contenido.Color;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    if (e && e->Font) return *e->Font;
    return contenido.Font ? QVariant(*contenido.Font) : QVariant();
}

QVariant tModeloGrid::data(const QModelIndex& I, int Rol) const {
    if (!I.isValid() || I.column() >= m_columnas || I.row() >= rowCount()) return {};
    tControladorDatos* c = m_vista->DataController();
    const int fila = I.row();
    if (Rol == RolGrupo) return c->Es_Grupo(fila);
    if (Rol == RolNivel) return c->Es_Grupo(fila) || c->Es_Pie_Grupo(fila) ? c->Nivel(fila) : c->Agrupacion().size();
    if (Rol == RolRegistro) return c->Registro(fila);
    if (Rol == RolExpandido) return c->Expandido(fila);
    if (Rol == RolPieGrupo) return c->Es_Pie_Grupo(fila);
    if (c->Es_Pie_Grupo(fila)) {
        const tEstiloGrid& e = m_vista->Styles().Footer;
        const tColumnaGrid& col = *m_vista->Columns(I.column());
        switch (Rol) {
            case Qt::DisplayRole: return Texto_Pie_Grupo(fila, col);
            case Qt::TextAlignmentRole: return QVariant::fromValue(col.FooterAlignmentHorz | Qt::AlignVCenter);
            case Qt::FontRole: return e.Font ? QVariant(*e.Font) : QVariant();
            case Qt::ForegroundRole: return e.TextColor.isValid() ? QVariant(e.TextColor) : QVariant();
            case Qt::BackgroundRole: return e.Color.isValid() ? QVariant(e.Color) : QVariant();
            default: return {};
        }
    }
    if (c->Es_Grupo(fila)) {
        const tEstiloGrid& g = m_vista->Styles().Group;
        switch (Rol) {
            case Qt::DisplayRole: return I.column() == 0 ? QVariant(Texto_Grupo(fila)) : QVariant(QString());
            case Qt::FontRole: {
                QFont f = g.Font ? *g.Font : QApplication::font();
                f.setBold(true);
                return f;
            }
            case Qt::ForegroundRole: return g.TextColor.isValid() ? QVariant(g.TextColor) : QVariant();
            case Qt::BackgroundRole: return g.Color.isValid() ? QVariant(g.Color) : QVariant();
            default: return {};
        }
    }
    tCelda celda;
    celda.Registro = c->Registro(fila);
    return Datos_Celda(celda, *m_vista->Columns(I.column()), Rol);
}

void tModeloGrid::multiData(const QModelIndex& I, QModelRoleDataSpan Roles) const {
    tControladorDatos* c = m_vista->DataController();
    // Group rows, their footers and anything out of range: each role as data() gives it.
    if (!I.isValid() || I.column() >= m_columnas || I.row() >= rowCount() || c->Es_Pie_Grupo(I.row()) || c->Es_Grupo(I.row())) {
        for (QModelRoleData& d : Roles) d.setData(data(I, d.role()));
        return;
    }
    // A paint asks a cell for seven roles at once: the record, the window's style rule and the
    // field's value are looked up once for them, where each role alone looked them up again.
    tCelda celda;
    celda.Registro = c->Registro(I.row());
    const tColumnaGrid& col = *m_vista->Columns(I.column());
    for (QModelRoleData& d : Roles) {
        switch (d.role()) {
            case RolGrupo:
            case RolNivel:
            case RolRegistro:
            case RolExpandido:
            case RolPieGrupo: d.setData(data(I, d.role())); break;
            default: d.setData(Datos_Celda(celda, col, d.role()));
        }
    }
}

QVariant tModeloGrid::headerData(int Seccion, Qt::Orientation O, int Rol) const {
    if (O == Qt::Vertical) {
        // The indicator: an arrow on the current row, nothing else (no row numbers).
        if (Rol == Qt::DisplayRole) return QString();
        if (Rol == Qt::DecorationRole && Seccion == m_fila_actual)
            return Icono_Estandar(QStyle::SP_MediaPlay);
        return {};
    }
    if (Seccion < 0 || Seccion >= m_columnas) return {};
    const tColumnaGrid* c = m_vista->Columns(Seccion);
    switch (Rol) {
        case Qt::DisplayRole: {
            QString t = c->Caption();
            if (c->Sorted() && m_vista->SortedItemCount() > 1) t += QStringLiteral(" (%1)").arg(c->SortIndex() + 1);
            return t;
        }
        case Qt::ToolTipRole: return m_vista->HeaderHints ? QVariant(c->Caption()) : QVariant();
        case Qt::DecorationRole:
            if (!c->Sorted()) return {};
            return Icono_Estandar(c->SortOrder() == Qt::AscendingOrder ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown);
        case Qt::TextAlignmentRole: return QVariant::fromValue(c->HeaderAlignmentHorz | Qt::AlignVCenter);
        case Qt::FontRole:
            if (m_vista->Styles().Header.Font) return *m_vista->Styles().Header.Font;
            return {};
        case Qt::ForegroundRole:
            return m_vista->Styles().Header.TextColor.isValid() ? QVariant(m_vista->Styles().Header.TextColor) : QVariant();
        default: return {};
    }
}
