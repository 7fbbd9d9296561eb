// The grid export's .xls writer.
#include "platform/sheet/ExportacionXls.h"

#include "platform/sheet/EvaluadorFormulas.h"
#include "platform/sheet/Libro.h"
#include "platform/sheet/LibroXls.h"

#include <QDateTime>

tExportadorXls::tExportadorXls(const QString& NombreHoja, const QVector<tColumnaExportacion>& Columnas)
    : m_libro(std::make_unique<tLibro>()) {
    m_libro->Empezar_Carga();
    QString nombre = NombreHoja.left(31);
    for (const QChar c : QStringLiteral("[]:*?/\\")) nombre.replace(c, QLatin1Char('_'));
    const int h = m_libro->Anadir_Hoja_Carga(nombre.trimmed().isEmpty() ? QStringLiteral("Sheet 1") : nombre);
    tHoja& hoja = m_libro->Hoja_Carga(h);
    m_columnas = std::min<int>(Columnas.size(), Max_Columnas_Hoja);
    tEstiloCelda negrita;
    negrita.Estilo_Fuente = Fuente_Negrita;
    const uint16_t estiloCabecera = m_libro->Estilos_Carga().Indice(negrita);
    tEstiloCelda fecha;
    fecha.Formato = QStringLiteral("dd/mm/yyyy");
    m_estiloFecha = m_libro->Estilos_Carga().Indice(fecha);
    fecha.Formato = QStringLiteral("dd/mm/yyyy hh:mm");
    m_estiloFechaHora = m_libro->Estilos_Carga().Indice(fecha);
    for (int c = 0; c < m_columnas; ++c) {
        tCelda celda;
        celda.Valor = tValor::De_Texto(Columnas[c].Titulo.left(32767));
        celda.Estilo = estiloCabecera;
        hoja.Celdas[Clave_Celda(0, c)] = celda;
        hoja.Forma.Columnas[c].Tamano = std::clamp(Columnas[c].Ancho, 0, 255) * 256 + 182;
    }
}

tExportadorXls::~tExportadorXls() = default;

bool tExportadorXls::Anadir_Fila(const QVector<QVariant>& Valores) {
    if (m_filas + 1 >= Max_Filas_Hoja) return false;
    const int fila = ++m_filas;
    tHoja& hoja = m_libro->Hoja_Carga(0);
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
        hoja.Celdas[Clave_Celda(fila, c)] = celda;
    }
    return true;
}

bool tExportadorXls::Guardar(const QString& Fichero, QString* Error) {
    return Escribir_Libro_Xls_Fichero(*m_libro, Fichero, Error);
}
