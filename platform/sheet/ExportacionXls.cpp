// The grid export's .xls writer.
#include "platform/sheet/ExportacionXls.h"

#include "platform/sheet/EvaluadorFormulas.h"
#include "platform/sheet/Libro.h"
#include "platform/sheet/LibroXls.h"

#include <QDateTime>

// Writes a list to .xls sheets row by row, opening another sheet with the same header when one is
// full. The constructor prepares the workbook, the styles and the first sheet; Anadir_Fila then
// turns each QVariant into a cell for the writer, and Guardar saves the result. m_hoja and
// m_filas_hoja mark the place of the last row, and Nueva_Hoja resets both.
tExportadorXls::tExportadorXls(const QString& NombreHoja, const QVector<tColumnaExportacion>& Columnas)
    : m_formato(std::make_unique<tLibro>()) {
    m_formato->Empezar_Carga();
    m_nombre = NombreHoja.left(31);
    // Excel does not accept these characters in a sheet name.
    for (const QChar c : QStringLiteral("[]:*?/\\")) m_nombre.replace(c, QLatin1Char('_'));
    if (m_nombre.trimmed().isEmpty()) m_nombre = QStringLiteral("Sheet 1");
    m_columnas = std::min<int>(Columnas.size(), Max_Columnas_Hoja);
    m_cabecera = Columnas.mid(0, m_columnas);
    tEstiloCelda negrita;
    negrita.Estilo_Fuente = Fuente_Negrita;
    m_estiloCabecera = m_formato->Estilos_Carga().Indice(negrita);
    tEstiloCelda fecha;
    fecha.Formato = QStringLiteral("dd/mm/yyyy");
    m_estiloFecha = m_formato->Estilos_Carga().Indice(fecha);
    fecha.Formato = QStringLiteral("dd/mm/yyyy hh:mm");
    m_estiloFechaHora = m_formato->Estilos_Carga().Indice(fecha);
    m_escritor = std::make_unique<tEscritorXlsFilas>(*m_formato);
    // Comes last because it uses the name, the columns, the header style and the writer set above.
    Nueva_Hoja();
}

bool tExportadorXls::Nueva_Hoja() {
    QString nombre = m_nombre;
    if (m_formato->Hojas() > 0) {
        const QString n = QStringLiteral(" (%1)").arg(m_formato->Hojas() + 1);
        // The base is shortened so that the number survives within 31 characters: " (2)" takes 4
        // and leaves 27 for the name.
        nombre = m_nombre.left(31 - n.size()) + n;
    }
    m_hoja = m_formato->Anadir_Hoja_Carga(nombre);
    m_filas_hoja = 0;
    tHoja& hoja = m_formato->Hoja_Carga(m_hoja);
    bool ok = true;
    for (int c = 0; c < m_columnas; ++c) {
        tCelda celda;
        celda.Valor = tValor::De_Texto(m_cabecera[c].Titulo.left(32767));
        celda.Estilo = m_estiloCabecera;
        // The call stands before && ok so that the remaining cells are still written after one
        // fails.
        ok = m_escritor->Anadir_Celda(m_hoja, 0, c, std::move(celda)) && ok;
        // A width of 10 gives 10 * 256 + 182 = 2742; widths outside 0 to 255 are brought to the
        // nearest limit.
        hoja.Forma.Columnas[c].Tamano = std::clamp(m_cabecera[c].Ancho, 0, 255) * 256 + 182;
    }
    return ok;
}

tExportadorXls::~tExportadorXls() = default;

bool tExportadorXls::Anadir_Fila(const QVector<QVariant>& Valores) {
    // Row 0 is the header, so the next row's index is m_filas_hoja + 1 and must stay below
    // Max_Filas_Hoja.
    if (m_filas_hoja + 1 >= Max_Filas_Hoja) {
        // BIFF8 workbooks hold at most a few thousand sheets; far beyond any list.
        if (m_formato->Hojas() >= 4096 || !Nueva_Hoja()) return false;
    }
    ++m_filas;
    const int fila = ++m_filas_hoja;
    bool ok = true;
    // A short row leaves its last columns blank, and values beyond the columns are ignored.
    for (int c = 0; c < m_columnas && c < Valores.size(); ++c) {
        const QVariant& v = Valores[c];
        if (v.isNull() || !v.isValid()) continue;
        tCelda celda;
        switch (v.metaType().id()) {
            case QMetaType::Bool: celda.Valor = tValor::De_Booleano(v.toBool()); break;
            case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
            case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
            case QMetaType::Long: case QMetaType::ULong: {
                const double n = v.toDouble();
                celda.Valor = std::isfinite(n) ? tValor::De_Numero(n) : tValor::De_Error(Error_Num);
                break;
            }
            case QMetaType::QDate: {
                const QDate d = v.toDate();
                if (!d.isValid()) continue;
                celda.Valor = tValor::De_Numero(Serie_De_Fecha(d.year(), d.month(), d.day()));
                celda.Estilo = m_estiloFecha;
                break;
            }
            case QMetaType::QDateTime: {
                const QDateTime dt = v.toDateTime();
                if (!dt.isValid()) continue;
                const QDate d = dt.date();
                // The time is a fraction of the day: 18:00 is 64800000 ms, or 0.75, so 1 January
                // 2000 at 18:00 is 36526.75.
                celda.Valor = tValor::De_Numero(Serie_De_Fecha(d.year(), d.month(), d.day()) +
                                                dt.time().msecsSinceStartOfDay() / 86400000.0);
                celda.Estilo = m_estiloFechaHora;
                break;
            }
            default: {
                const QString t = v.toString();
                if (t.isEmpty()) continue;
                celda.Valor = tValor::De_Texto(t.left(32767));
            }
        }
        ok = m_escritor->Anadir_Celda(m_hoja, fila, c, std::move(celda)) && ok;
    }
    return ok;
}

bool tExportadorXls::Guardar(const QString& Fichero, QString* Error) {
    return m_escritor->Guardar(Fichero, Error);
}
