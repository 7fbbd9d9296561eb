// A report: its title, paper and pages, generated page by page by a generator (the band
// renderer, the memo report) so that a preview can show the first pages while the rest are
// still being made. The pages are kept as bytes in a temporary file with a few decoded pages in
// memory, so a report of many thousand pages costs disk, not memory.
//
// A report is printed (QPrinter), written to PDF with real text (QPdfWriter), saved to and loaded
// from our own report file (.qrp) and exported to text, comma-separated and HTML files.
#pragma once
#include "platform/report/PaginaInforme.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryFile>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class QPrinter;
class tInforme;

// Makes the pages of a report one at a time.
class tGeneradorInforme {
   public:
    virtual ~tGeneradorInforme() = default;
    // Adds the next page to the report; false when there was none left to make.
    virtual bool Generar_Pagina(tInforme& Informe) = 0;
};

class tInforme : public QObject {
    Q_OBJECT
   public:
    explicit tInforme(QObject* Padre = nullptr);
    ~tInforme() override;

    QString Titulo;
    // The paper of new pages (tenths of a millimetre); A4 portrait.
    int Ancho_Papel = 2100, Alto_Papel = 2970;
    bool Apaisado() const { return Ancho_Papel > Alto_Papel; }

    // Generation. Without a generator the report is finished as it stands.
    void Poner_Generador(std::unique_ptr<tGeneradorInforme> G);
    // Makes up to Paginas more pages; false once the report is finished.
    bool Generar(int Paginas = 1);
    // Makes every page that is left.
    void Generar_Todo();
    bool Terminado() const { return !m_generador; }
    // Stops the generation where it is (the pages made so far stay). A report that could be laid
    // out again in another page style no longer can: what it reads may be gone after this.
    void Cancelar();

    // Page styles the report may be laid out again in: their names, the current one, and what
    // makes the generator of the report in another of them. Without it the report has one layout.
    using tMaquetador = std::function<std::unique_ptr<tGeneradorInforme>(int Estilo, tInforme& Informe)>;
    void Poner_Estilos(const QStringList& Nombres, int Actual, tMaquetador Maquetar);
    const QStringList& Estilos() const { return m_estilos; }
    int Estilo_Actual() const { return m_estilo; }
    // Lays the report out again in style Indice: the pages made so far are dropped and the new
    // generator starts from the first page. False (nothing changes) outside the list, on the
    // current style, or when the report cannot be laid out again.
    bool Cambiar_Estilo(int Indice);

    int Paginas() const { return int(m_posiciones.size()); }
    // The page Indice (0-based), decoded from the store; null outside the range.
    std::shared_ptr<const tPaginaInforme> Pagina(int Indice) const;
    void Anadir_Pagina(const tPaginaInforme& P);

    // Paints page Indice on a painter (origin at the paper's corner); Escala: device pixels per
    // tenth of a millimetre.
    void Pintar_Pagina(QPainter& P, int Indice, double Escala) const;
    // Every page from Desde to Hasta (1-based, 0: the last) on a printer; generates what is missing.
    // Throws std::runtime_error when the printer cannot be started.
    void Imprimir(QPrinter& Impresora, int Desde = 1, int Hasta = 0);
    // The pages into a PDF file with their texts as text. Throws std::runtime_error on failure;
    // the file is written whole or not at all.
    void Guardar_Pdf(const QString& Fichero);

    // The decoded pictures one report file may bring, in pixels (about 256 MB in memory).
    static constexpr qint64 MAX_PIXELES_QRP = 64'000'000;

    // Our own report file: saved whole or not at all; Cargar throws std::runtime_error with a
    // readable reason when the file is not a sound report of ours (damaged, foreign, newer) or
    // its pictures would take more memory than a page or the file is allowed.
    void Guardar_Qrp(const QString& Fichero);
    static std::unique_ptr<tInforme> Cargar_Qrp(const QString& Fichero);

    // Exports of the pages' texts: a line per printed line, cells separated by blanks (.txt), by
    // commas with quotes where needed (.csv), or an HTML table per page with the texts escaped.
    void Exportar_Texto(const QString& Fichero);
    void Exportar_Csv(const QString& Fichero);
    void Exportar_Html(const QString& Fichero);

   Q_SIGNALS:
    // A page was added (1-based number).
    void PaginaDisponible(int Numero);
    // The generation ended (all pages made, or cancelled).
    void Finalizado();
    // The pages were dropped to be made again in another page style.
    void Reiniciado();

   private:
    QByteArray Bytes_Pagina(int Indice) const;
    void Terminar_Generacion();
    std::unique_ptr<tGeneradorInforme> m_generador;
    tMaquetador m_maquetar;
    QStringList m_estilos;
    int m_estilo = -1;
    std::unique_ptr<QTemporaryFile> m_almacen;
    std::vector<std::pair<qint64, quint32>> m_posiciones;  // offset and length of each page's bytes
    // The last pages decoded, most recent first.
    mutable std::list<std::pair<int, std::shared_ptr<const tPaginaInforme>>> m_cache;
};

// The file-format version that this program writes and the newest it reads.
constexpr quint16 VERSION_QRP = 1;
