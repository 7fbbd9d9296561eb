// Export of a grid's active view.
#include "shell/grids/ExportarGrid.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/grid/Grid.h"
#include "platform/grid/ModeloGrid.h"
#include "platform/grid/TextoEditor.h"
#include "platform/grid/TextosGrid.h"
#include "platform/grid/VistaTablaGrid.h"
#include "platform/sheet/ExportacionXls.h"
#include "shell/AbrirDocumento.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "shell/UtilSistema.h"
#include "shell/grids/InfocxGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QSaveFile>
#include <QStringEncoder>
#include <QTableView>
#include <cstring>
#include <utility>

namespace {
tDialogoExportacion g_dialogo;
tAperturaExportacion g_apertura;

QString Dialogo_Real(QWidget* Padre, const QString& Titulo, const QString& Filtro, const QString& Extension) {
    QFileDialog d(Padre, Titulo, QString(), Filtro);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);  // the folder must exist; the dialog asks before overwriting
    d.setDefaultSuffix(Extension);
    d.setOption(QFileDialog::DontConfirmOverwrite, false);
    d.setSizeGripEnabled(true);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().constFirst();
}

// The columns written: the visible ones in the order the user sees them. A column hidden only
// because the view hides grouped columns is written too (its values would be lost otherwise);
// pictures are not written.
QVector<tColumnaGrid*> Columnas_Exportacion(tVistaGrid& Vista) {
    auto* tabla = qobject_cast<tVistaTablaGrid*>(&Vista);
    QVector<std::pair<int, tColumnaGrid*>> orden;
    for (int i = 0; i < Vista.ColumnCount(); ++i) {
        tColumnaGrid* c = Vista.Columns(i);
        if (!c->Visible()) continue;
        if (c->Properties() && c->Properties()->Tipo == tTipoEditor::Imagen) continue;
        const int visual = tabla ? tabla->Tabla()->horizontalHeader()->visualIndex(i) : i;
        orden.append({visual, c});
    }
    std::stable_sort(orden.begin(), orden.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    QVector<tColumnaGrid*> r;
    for (const auto& o : orden) r << o.second;
    return r;
}

QString Titulo_Columna(const tColumnaGrid* C) { return C->Caption().isEmpty() ? C->FieldName() : C->Caption(); }

// What the text kinds need of a column, asked once for the whole file rather than for each cell.
struct tColumnaTexto {
    const tColumnaGrid* Columna = nullptr;
    bool Con_Editor = false;  // shown through its editor's properties
    bool Memo = false;        // written whole
    bool Derecha = false;     // right-aligned (the HTML cell says so)
    bool Lookup = false;      // its text is another table's (the grid's model keeps those)
    bool Propios = false;     // dates and numbers in the locale's own forms
    // The texts of the dates and numbers met so far: a list holds few distinct dates and prices,
    // and the locale's forms are costly to apply. Up to a bound, so a column of distinct values
    // does not keep all their texts.
    QHash<qint64, QString> Textos_Fecha;
    QHash<quint64, QString> Textos_Numero;  // by the number's bits: -0 and NaN are kept apart
    static constexpr qsizetype kTextosGuardados = 1 << 16;
};

template <class tClave>
QString Texto_Guardado(QHash<tClave, QString>& Textos, tClave Clave, const std::function<QString()>& Texto) {
    auto it = Textos.constFind(Clave);
    if (it != Textos.cend()) return *it;
    if (Textos.size() >= tColumnaTexto::kTextosGuardados) return Texto();
    return *Textos.insert(Clave, Texto());
}

// A value for the text kinds: as the cell shows it (lookups, currency, dates), but memos whole.
QString Texto_Exportacion(tVistaGrid& Vista, tColumnaTexto& C, const QVariant& V, const QLocale& Local) {
    if (V.isNull() || !V.isValid()) return {};
    if (C.Memo) return V.toString();
    const int tipo = V.metaType().id();
    if (tipo == QMetaType::QByteArray) return {};
    if (!C.Con_Editor && tipo == QMetaType::QString) return V.toString();
    QString t;
    if (C.Lookup) {
        t = Vista.Modelo()->Texto_Valor(*C.Columna, V);
    } else if (C.Propios && tipo == QMetaType::QDate) {
        t = Texto_Guardado(C.Textos_Fecha, V.toDate().toJulianDay(), [&] { return Texto_Editor(C.Columna->Properties(), V, Local); });
    } else if (C.Propios && tipo == QMetaType::Double) {
        const double x = V.toDouble();
        quint64 bits;
        std::memcpy(&bits, &x, sizeof bits);
        t = Texto_Guardado(C.Textos_Numero, bits, [&] { return Texto_Editor(C.Columna->Properties(), V, Local); });
    } else {
        t = Texto_Editor(C.Columna->Properties(), V, Local);
    }
    if (t.isEmpty() && tipo == QMetaType::Bool) t = V.toBool() ? TextosGrid::Verdadero() : TextosGrid::Falso();
    return t;
}

// A value for the workbook: numbers, dates and Booleans keep their kinds; what the column shows
// through a lookup goes as its text.
QVariant Valor_Libro(tVistaGrid& Vista, const tColumnaGrid& C, const QVariant& V) {
    if (V.isNull() || !V.isValid()) return {};
    if (const tPropiedadesEditor* p = C.Properties()) {
        switch (p->Tipo) {
            case tTipoEditor::Lookup:
            case tTipoEditor::ImagenLookup: return Vista.Modelo()->Texto_Valor(C, V);
            case tTipoEditor::Imagen: return {};
            default: break;
        }
    }
    if (V.metaType().id() == QMetaType::QByteArray) return {};
    if (V.metaType().id() == QMetaType::QTime) return V.toTime().toString(Qt::ISODate);
    return V;
}

// Quotes around every value, inner quotes doubled: separators, quotes and line breaks in the
// data stay inside their field.
void Campo_Texto(QString& Linea, QStringView Valor, bool Primero) {
    if (!Primero) Linea += QLatin1Char(';');
    Linea += QLatin1Char('"');
    // The stretches between quotes whole, each quote doubled.
    for (qsizetype i = 0;;) {
        const qsizetype q = Valor.indexOf(QLatin1Char('"'), i);
        if (q < 0) {
            Linea += Valor.mid(i);
            break;
        }
        Linea += Valor.mid(i, q + 1 - i);
        Linea += QLatin1Char('"');
        i = q + 1;
    }
    Linea += QLatin1Char('"');
}

// Text as markup content or attribute: nothing in it can open an element or an entity. Line
// breaks are kept (a CR written as a reference, as a reader would turn it into LF); control
// characters that XML cannot hold at all are left out.
// Appended to R, so that a row is built without a string for each of its values.
void Escapar_En(QString& R, QStringView T) {
    // The characters that stay as they are go in by runs: a note of a few hundred characters is
    // one append, not one per character.
    const QChar* p = T.data();
    const QChar* const fin = p + T.size();
    const QChar* tramo = p;
    for (; p != fin; ++p) {
        const char16_t u = p->unicode();
        const bool igual = u >= 0x20 ? u != '&' && u != '<' && u != '>' && u != '"' && u != '\'' && u < 0xFFFE
                                     : u == '\n' || u == '\t';
        if (igual) continue;
        R.append(tramo, p - tramo);
        tramo = p + 1;
        switch (u) {
            case '&': R += QLatin1String("&amp;"); break;
            case '<': R += QLatin1String("&lt;"); break;
            case '>': R += QLatin1String("&gt;"); break;
            case '"': R += QLatin1String("&quot;"); break;
            case '\'': R += QLatin1String("&#39;"); break;
            case '\r': R += QLatin1String("&#13;"); break;
            default: break;  // no place in XML
        }
    }
    R.append(tramo, p - tramo);
}

QString Escapar(const QString& T) {
    QString r;
    r.reserve(T.size() + 16);
    Escapar_En(r, T);
    return r;
}

class tEscritor {
   public:
    explicit tEscritor(const QString& Fichero) : m_f(Fichero) {
        if (!m_f.open(QIODevice::WriteOnly)) Fallo();
        m_buffer.reserve(kVaciar + (64 << 10));
    }
    // Encoded straight into the buffer: no byte array made and thrown away for every row.
    void Escribir(QStringView T) {
        const qsizetype antes = m_buffer.size();
        m_buffer.resize(antes + m_utf8.requiredSpace(T.size()));
        char* fin = m_utf8.appendToBuffer(m_buffer.data() + antes, T);
        m_buffer.resize(fin - m_buffer.constData());
        if (m_buffer.size() > kVaciar) Vaciar();
    }
    void Escribir(const QString& T) { Escribir(QStringView(T)); }
    void Escribir(const char* T) { m_buffer += T; }
    void Terminar() {
        Vaciar();
        if (!m_f.commit()) Fallo();
    }

   private:
    void Vaciar() {
        if (!m_buffer.isEmpty() && m_f.write(m_buffer) != m_buffer.size()) Fallo();
        // Emptied, its room kept: cleared, it would be given back and grown again, copied at
        // every step, for each megabyte written.
        m_buffer.resize(0);
    }
    static constexpr qsizetype kVaciar = 1 << 20;  // what is gathered before it goes to the file
    [[noreturn]] void Fallo() {
        const QString e = m_f.errorString();
        m_f.cancelWriting();
        throw EErrorEntradaSalida(
            QStringLiteral("The file %1 cannot be written: %2").arg(QDir::toNativeSeparators(m_f.fileName()), e).toStdString());
    }
    QSaveFile m_f;
    QByteArray m_buffer;
    QStringEncoder m_utf8{QStringEncoder::Utf8};
};

// Takes the dataset's after-scroll handler away while the records are read, and puts it back.
class tSinDesplazamiento {
   public:
    explicit tSinDesplazamiento(tDataset* D) : m_d(D) {
        if (m_d) m_evento = std::exchange(m_d->AfterScroll, nullptr);
    }
    ~tSinDesplazamiento() {
        if (m_d) m_d->AfterScroll = std::move(m_evento);
    }
    tSinDesplazamiento(const tSinDesplazamiento&) = delete;
    tSinDesplazamiento& operator=(const tSinDesplazamiento&) = delete;

   private:
    tDataset* m_d;
    tDataset::tEvento m_evento;
};
}  // namespace

QString Extension_Exportacion(int Tipo) {
    switch (Tipo) {
        case teHtml: return QStringLiteral("html");
        case teXml: return QStringLiteral("xml");
        case teExcel: return QStringLiteral("xls");
        default: return QStringLiteral("txt");
    }
}

QString Filtro_Exportacion(int Tipo) {
    switch (Tipo) {
        case teHtml: return QStringLiteral("Html files (*.htm *.html)");
        case teXml: return QStringLiteral("XML files (*.xml)");
        case teExcel: return QStringLiteral("Excel files (*.xls)");
        default: return QStringLiteral("Text files (*.txt)");
    }
}

QString Fichero_Exportacion(const QString& Elegido, int Tipo) {
    const QFileInfo fi(Elegido);
    const QString base = fi.suffix().isEmpty() ? fi.fileName() : fi.completeBaseName();
    return fi.dir().filePath(base + QLatin1Char('.') + Extension_Exportacion(Tipo));
}

void Exportar_Vista(tVistaGrid& Vista, int Tipo, const QString& Fichero, const QString& Titulo) {
    tControladorDatos* dc = Vista.DataController();
    tSinDesplazamiento quieto(dc->DataSet());
    const QVector<tColumnaGrid*> columnas = Columnas_Exportacion(Vista);
    QVector<int> campos;
    for (const tColumnaGrid* c : columnas) campos << dc->Indice_Campo(c->FieldName());
    const qint64 n = dc->FilteredRecordCount();
    // Each record's values are taken once, as a row of its page; its cells are read in place.
    const tFila* fila_actual = nullptr;
    const auto fila = [&](qint64 I) { fila_actual = dc->Fila_Registro(dc->Registro_Filtrado(I)); };
    static const QVariant nulo;
    const auto valor = [&](int C) -> const QVariant& {
        const int k = campos[C];
        return fila_actual && k >= 0 && size_t(k) < fila_actual->size() ? (*fila_actual)[size_t(k)] : nulo;
    };

    if (Tipo == teExcel) {
        QVector<tColumnaExportacion> cols;
        // Screen pixels to characters of the sheet's default font.
        for (const tColumnaGrid* c : columnas) cols.append({Titulo_Columna(c), std::clamp(c->Width() / 7, 4, 100)});
        tExportadorXls libro(Titulo.isEmpty() ? QStringLiteral("Sheet 1") : Titulo, cols);
        QVector<QVariant> valores(columnas.size());
        for (qint64 i = 0; i < n; ++i) {
            fila(i);
            for (int c = 0; c < columnas.size(); ++c) valores[c] = Valor_Libro(Vista, *columnas[c], valor(c));
            libro.Anadir_Fila(valores);
        }
        QString error;
        if (!libro.Guardar(Fichero, &error))
            throw EErrorEntradaSalida(
                QStringLiteral("The file %1 cannot be written: %2").arg(QDir::toNativeSeparators(Fichero), error).toStdString());
        return;
    }

    std::vector<tColumnaTexto> texto(size_t(columnas.size()));
    for (int i = 0; i < columnas.size(); ++i) {
        const tColumnaGrid* c = columnas[i];
        const tPropiedadesEditor* p = c->Properties();
        tColumnaTexto& t = texto[size_t(i)];
        t.Columna = c;
        t.Con_Editor = p != nullptr;
        t.Memo = p && (p->Tipo == tTipoEditor::Memo || p->Tipo == tTipoEditor::MemoBoton);
        t.Derecha = bool(c->Alineacion_Horizontal() & Qt::AlignRight);
        t.Lookup = p && p->Tipo == tTipoEditor::Lookup;
        t.Propios = !p || p->Tipo == tTipoEditor::Texto || p->Tipo == tTipoEditor::Mascara;
    }
    const QLocale local;
    tEscritor f(Fichero);
    if (Tipo == teTexto) {
        // UTF-8 with its mark, so spreadsheet programs do not take the text for a code page.
        f.Escribir("\xEF\xBB\xBF");
        QString linea;
        for (int c = 0; c < columnas.size(); ++c) Campo_Texto(linea, Titulo_Columna(columnas[c]), c == 0);
        f.Escribir(linea + QStringLiteral("\r\n"));
        for (qint64 i = 0; i < n; ++i) {
            fila(i);
            linea.resize(0);  // its room kept for the next row
            for (int c = 0; c < columnas.size(); ++c) Campo_Texto(linea, Texto_Exportacion(Vista, texto[size_t(c)], valor(c), local), c == 0);
            linea += QLatin1String("\r\n");
            f.Escribir(linea);
        }
    } else if (Tipo == teHtml) {
        // XHTML, so that any XML reader reads it back as well as a browser shows it.
        f.Escribir("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
                   "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<meta charset=\"UTF-8\"/>\n<title>");
        f.Escribir(Escapar(Titulo));
        f.Escribir("</title>\n<style>table{border-collapse:collapse}th,td{border:1px solid #999;padding:2px 4px;"
                   "white-space:pre-wrap;vertical-align:top}th{background:#ddd}</style>\n</head>\n<body>\n<table>\n<thead>\n<tr>");
        for (const tColumnaGrid* c : columnas) f.Escribir(QStringLiteral("<th>") + Escapar(Titulo_Columna(c)) + QStringLiteral("</th>"));
        f.Escribir("</tr>\n</thead>\n<tbody>\n");
        QString linea;
        for (qint64 i = 0; i < n; ++i) {
            fila(i);
            linea.resize(0);  // its room kept for the next row
            linea += QLatin1String("<tr>");
            for (int c = 0; c < columnas.size(); ++c) {
                linea += texto[size_t(c)].Derecha ? QLatin1String("<td style=\"text-align:right\">") : QLatin1String("<td>");
                Escapar_En(linea, Texto_Exportacion(Vista, texto[size_t(c)], valor(c), local));
                linea += QLatin1String("</td>");
            }
            linea += QLatin1String("</tr>\n");
            f.Escribir(linea);
        }
        f.Escribir("</tbody>\n</table>\n</body>\n</html>\n");
    } else {
        f.Escribir("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table title=\"");
        f.Escribir(Escapar(Titulo));
        f.Escribir("\">\n<columns>\n");
        for (const tColumnaGrid* c : columnas)
            f.Escribir(QStringLiteral("<column field=\"") + Escapar(c->FieldName()) + QStringLiteral("\" caption=\"") +
                       Escapar(Titulo_Columna(c)) + QStringLiteral("\"/>\n"));
        f.Escribir("</columns>\n<records>\n");
        QString linea;
        for (qint64 i = 0; i < n; ++i) {
            fila(i);
            linea.resize(0);  // its room kept for the next row
            linea += QLatin1String("<record>");
            for (int c = 0; c < columnas.size(); ++c) {
                linea += QLatin1String("<value>");
                Escapar_En(linea, Texto_Exportacion(Vista, texto[size_t(c)], valor(c), local));
                linea += QLatin1String("</value>");
            }
            linea += QLatin1String("</record>\n");
            f.Escribir(linea);
        }
        f.Escribir("</records>\n</table>\n");
    }
    f.Terminar();
}

void Exportar_Datos_cxGrid(tGrid* Grid, int Tipo) {
    tVistaGrid* v = Grid ? Grid->ActiveView() : nullptr;
    if (!v) return;
    Tipo = std::clamp(Tipo, 0, 3);
    const QString titulo = QStringLiteral("Select the export file");
    const QString elegido = g_dialogo ? g_dialogo(Grid->window(), titulo, Filtro_Exportacion(Tipo), Extension_Exportacion(Tipo))
                                      : Dialogo_Real(Grid->window(), titulo, Filtro_Exportacion(Tipo), Extension_Exportacion(Tipo));
    if (elegido.isEmpty()) return;
    const QString fichero = Fichero_Exportacion(elegido, Tipo);
    // The dialog asked about the name chosen; the kind's extension may name another file.
    if (QFileInfo(fichero) != QFileInfo(elegido) && QFileInfo::exists(fichero) &&
        !Confirmar(QString(), QStringLiteral("The file %1 already exists. Do you want to replace it?").arg(QDir::toNativeSeparators(fichero)),
                   true, taConfirmacion, tbSiNo))
        return;
    {
        tCursorEspera cursor;
        Exportar_Vista(*v, Tipo, fichero, Titulo_Info_Grid(Grid));
    }
    QCoreApplication::processEvents();
    // Where the file went is said every time; opening it is offered, as a file the user did not
    // mean to open need not start a program.
    const QString ruta = QDir::toNativeSeparators(fichero);
    if (!Confirmar(QStringLiteral("Export"),
                   QStringLiteral("The list has been exported to the file:\r%1\r\rDo you want to open it now?").arg(ruta),
                   false, taConfirmacion, tbSiNo))
        return;
    if (g_apertura)
        g_apertura(fichero);
    else if (!Abrir_Documento(fichero, QString(), QString(), 1))
        Avisar(QStringLiteral("Export"),
               QStringLiteral("The file %1 could not be opened: no program on this computer opens files of its kind.")
                   .arg(ruta),
               taAdvertencia);
}

void Usar_Dialogo_Exportacion(tDialogoExportacion D) { g_dialogo = std::move(D); }
void Usar_Apertura_Exportacion(tAperturaExportacion A) { g_apertura = std::move(A); }
