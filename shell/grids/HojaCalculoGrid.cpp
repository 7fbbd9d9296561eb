// Loading, emptying and locking the spreadsheet book of a record.
#include "shell/grids/HojaCalculoGrid.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/sheet/Libro.h"
#include "platform/sheet/LibroXls.h"
#include "base/Avisos.h"
#include "shell/UtilSistema.h"
#include "platform/report/FuenteInforme.h"
#include "platform/report/Informe.h"
#include "platform/report/RenderizadorBandas.h"
#include "platform/sheet/vista/VistaHoja.h"
#include "base/Excepciones.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/InformesGrid.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <memory>

#include <exception>

bool Cargar_Hoja_Calculo(tLibro& Libro, tDataset* Tabla, int Funcion, int Registro, const QString& Hoja) {
    bool cargada = false;
    if (Tabla && Tabla->Locate(QStringLiteral("TipoBlob;pFuncion;pRegistro;sNombre"), {2, Funcion, Registro, Hoja},
                               loCaseInsensitive)) {
        tCursorEspera espera;
        const bool soloLectura = Libro.Solo_Lectura();
        Libro.Poner_Solo_Lectura(false);
        QString error;
        try {
            cargada = Leer_Libro_Xls(Tabla->FieldByName(QStringLiteral("Blob")).Value().toByteArray(), Libro, &error);
        } catch (const std::exception&) {
            cargada = false;
        }
        Libro.Poner_Solo_Lectura(soloLectura);
        if (!cargada)
            Avisar(QString(), QStringLiteral("Invalid or incompatible data has been found in the database spreadsheet."),
                   taAdvertencia);
    }
    if (!cargada) Vaciar_Hoja_Calculo(Libro);
    return cargada;
}

void Vaciar_Hoja_Calculo(tLibro& Libro) { Libro.Vaciar(); }

void Hoja_Calculo_Solo_Lectura(tLibro& Libro, bool SoloLectura) { Libro.Poner_Solo_Lectura(SoloLectura); }

tInfocxGrid* Preparar_cxSpreadSheet(tVistaHoja* Hoja, QWidget* Form, int Id_Usuario, const QString& Caption,
                                    tRepositorioEstilos*, tImpresoraInforme* Impresora,
                                    const std::function<QString()>& Texto_Cabecera,
                                    const std::function<QString()>& Texto_Pie) {
    if (!Hoja) return nullptr;
    tCursorEspera cursor;
    auto* info = new tInfocxGrid(Form ? Form : Hoja, Hoja, QStringLiteral("InfoSpreadSheet"));
    info->Caption = Caption;
    info->Id_Usuario = Id_Usuario;
    info->Texto_Cabecera = Texto_Cabecera;
    info->Texto_Pie = Texto_Pie;
    info->Impresora = Impresora;
    // The view itself refuses to edit a read-only sheet; rows keep their stored heights.
    Hoja->Poner_Estilo_XP(true);
    return info;
}

namespace {
// The cells of a sheet as the band renderer reads them.
class tFuenteInformeHoja : public tFuenteInforme {
   public:
    tFuenteInformeHoja(tVistaHoja& V, const tRango* Area) : m_libro(*V.Libro()), m_hoja(V.Hoja()) {
        tRango r{0, 0, 0, 0};
        if (Area) {
            r = *Area;
        } else {
            bool alguna = false;
            for (const auto& [clave, celda] : m_libro.Hoja(m_hoja).Celdas) {
                if (celda.Valor.Es_Vacio() && !celda.Es_Formula()) continue;
                const int f = Fila_Clave(clave), c = Columna_Clave(clave);
                r = alguna ? tRango{std::min(r.Fila1, f), std::min(r.Columna1, c), std::max(r.Fila2, f),
                                    std::max(r.Columna2, c)}
                           : tRango::Celda(f, c);
                alguna = true;
            }
        }
        for (int f = r.Fila1; f <= r.Fila2; ++f)
            if (!m_libro.Fila_Oculta(m_hoja, f)) m_filas.append(f);
        for (int c = r.Columna1; c <= r.Columna2; ++c)
            if (!m_libro.Columna_Oculta(m_hoja, c)) m_columnas.append(c);
    }
    int Columnas() const override { return m_columnas.size(); }
    QString Titulo_Columna(int C) const override { return Nombre_Columna(m_columnas[C]); }
    int Ancho_Columna(int C) const override {
        return int(m_libro.Ancho_Columna(m_hoja, m_columnas[C]) / 256.0 * 7) + 5;
    }
    Qt::Alignment Alineacion_Columna(int) const override { return Qt::AlignLeft; }
    int Filas() override { return m_filas.size(); }
    tTipoFila Tipo_Fila(int) override { return tTipoFila::Registro; }
    int Nivel_Fila(int) override { return 0; }
    QString Texto_Grupo(int) override { return QString(); }
    QString Texto_Celda(int F, int C) override {
        const tCelda* c = m_libro.Celda(m_hoja, m_filas[F], m_columnas[C]);
        return c ? Texto_Con_Formato(c->Valor, m_libro.Estilos().Estilo(c->Estilo).Formato) : QString();
    }
    bool Hay_Pie() override { return false; }
    QString Texto_Pie(int) override { return QString(); }

   private:
    const tLibro& m_libro;
    int m_hoja;
    QVector<int> m_filas, m_columnas;
};

class tGeneradorHoja : public tGeneradorInforme {
   public:
    tGeneradorHoja(tVistaHoja& V, const tRango* Area, const tDisenoInforme& Diseno, tInforme& Informe)
        : m_fuente(V, Area), m_renderizador(m_fuente, Diseno, Informe) {}
    bool Generar_Pagina(tInforme& Informe) override { return m_renderizador.Generar_Pagina(Informe); }

   private:
    tFuenteInformeHoja m_fuente;
    tRenderizadorBandas m_renderizador;
};
}  // namespace

void Informe_Hoja_Calculo(tVistaHoja* Hoja, const QString& Titulo, const tRango* Area, bool Vertical, bool Imprimir) {
    if (!Hoja || !Hoja->Libro()) return;
    tInfocxGrid* info = Info_Grid(Hoja, QStringLiteral("InfoSpreadSheet"));
    tImpresoraInforme* impresora = info ? info->Impresora : nullptr;
    if (!impresora) return;
    try {
        tDisenoInforme diseno;
        impresora->Titulo_Impresion = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        Poner_Cabecera_Pie(info, diseno);
        diseno.Cabecera.Izquierda.clear();
        diseno.Titulo = Titulo.isEmpty() ? info->Caption : Titulo;
        diseno.Forzar_Vertical = Vertical;
        auto informe = std::make_shared<tInforme>();
        informe->Titulo = diseno.Titulo;
        informe->Poner_Generador(std::make_unique<tGeneradorHoja>(*Hoja, Area, diseno, *informe));
        Imprimir_O_Previsualizar_Informe(impresora, informe, Imprimir);
        // The pages read the book: nothing may go on making them once the call is over.
        informe->Cancelar();
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("The report could not be built"));
    }
}
