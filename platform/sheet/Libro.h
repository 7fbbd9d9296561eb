// The workbook: named sheets of cells (numbers, texts, Booleans, errors, formulas with their
// last results), a shared style table, merged ranges, hidden and sized rows and columns, the
// palette, recalculation, sorting, an undo history of named actions and change signals for a
// view. Every change goes through this class, so the history and the signals see all of them.
#pragma once

#include "platform/sheet/EstiloCelda.h"
#include "platform/sheet/NombresCelda.h"
#include "platform/sheet/PaletaLibro.h"
#include "platform/sheet/ValorCelda.h"

#include <QObject>
#include <QStringList>
#include <QVector>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

struct tCelda {
    tValor Valor;            // the constant, or the formula's last result
    QByteArray Formula;      // the formula's tokens; empty for a constant
    uint16_t Estilo = 0;     // index in the workbook's style table
    bool Es_Formula() const { return !Formula.isEmpty(); }
    bool Es_Vacia() const { return Valor.Es_Vacio() && Formula.isEmpty() && Estilo == 0; }
    bool operator==(const tCelda& o) const { return Valor == o.Valor && Formula == o.Formula && Estilo == o.Estilo; }
};

struct tMedidaLinea {
    int Tamano = -1;         // column width in 1/256 of a character, row height in twips; -1 = default
    bool Oculta = false;
    bool operator==(const tMedidaLinea& o) const { return Tamano == o.Tamano && Oculta == o.Oculta; }
};

inline uint32_t Clave_Celda(int Fila, int Columna) { return uint32_t(Fila) << 8 | uint32_t(Columna); }
inline int Fila_Clave(uint32_t Clave) { return int(Clave >> 8); }
inline int Columna_Clave(uint32_t Clave) { return int(Clave & 0xFF); }

// What a sheet holds besides its cells; copied whole by the history, so it stays small.
struct tFormaHoja {
    QString Nombre;
    QVector<tRango> Combinadas;
    std::map<int, tMedidaLinea> Columnas;
    std::map<int, tMedidaLinea> Filas;
    int Ancho_Defecto = 8;       // characters
    int Alto_Defecto = 255;      // twips
    bool Mostrar_Rejilla = true;
    bool Mostrar_Cabeceras = true;
    bool Mostrar_Formulas = false;
    bool operator==(const tFormaHoja& o) const;
};

// How the cells beside an inserted or deleted block make room or close the gap: along the row
// (right on insert, left on delete), along the column (down, up), or whole columns or rows.
enum tDesplazamiento { dsHorizontal = 0, dsVertical = 1, dsColumnas = 2, dsFilas = 3 };

// One insertion or deletion of cells on a sheet, as the positions it moves: Cuantas rows (or
// columns) from Desde on, within the band of columns (rows) Banda1..Banda2.
struct tMovimientoCeldas {
    bool Filas = true;        // rows are inserted or deleted (cells move down or up)
    bool Insercion = true;
    int Desde = 0, Cuantas = 0;
    int Banda1 = 0, Banda2 = 0;
    static tMovimientoCeldas De(const tRango& Rango, tDesplazamiento Modo, bool Insertar);
    // Where a range of the sheet lands, as a reference to it follows its cells: it moves with
    // them, grows when lines are inserted inside it, shrinks when some of its lines are
    // deleted. False when it is deleted whole or pushed off the sheet. A range that lies only
    // partly inside the band stays where it is.
    bool Mover_Rango(tRango* Rango) const;
    // True when Rango lies partly inside the band and partly in the way of the moving cells:
    // moving would cut it (a merged range refuses that).
    bool Corta(const tRango& Rango) const;
};

// A function the book's formulas call by a name of the book rather than by its number (the
// newer functions: a file stores IFERROR as the hidden name "_xlfn.IFERROR"), kept as the file
// had it so it is written back so: the name and its name record's flags.
struct tFuncionNombrada {
    QString Nombre;
    uint16_t Opciones = 0;
};

struct tHoja {
    tFormaHoja Forma;
    std::map<uint32_t, tCelda> Celdas;  // by Clave_Celda, so rows come in order
    bool Solo_Lectura = false;
};

class tLibro : public QObject {
    Q_OBJECT

   public:
    explicit tLibro(QObject* Padre = nullptr);
    ~tLibro() override;

    // ---- reading
    int Hojas() const { return int(m_hojas.size()); }
    const tHoja& Hoja(int i) const { return *m_hojas[size_t(i)]; }
    QString Nombre_Hoja(int i) const;
    int Indice_Hoja(const QString& Nombre) const;  // case-insensitive; -1 when none
    const tCelda* Celda(int Hoja, int Fila, int Columna) const;
    tValor Valor(int Hoja, int Fila, int Columna) const;
    const tEstiloCelda& Estilo_Celda(int Hoja, int Fila, int Columna) const;
    // What the cell shows in its editor: the formula text, or the constant as typed.
    QString Texto_Edicion(int Hoja, int Fila, int Columna, bool R1C1 = false) const;
    // The formula of the cell as text ("=SUM(A1:A3)"), empty for a constant.
    QString Texto_Formula_Celda(int Hoja, int Fila, int Columna, bool R1C1 = false) const;
    const tTablaEstilos& Estilos() const { return m_estilos; }
    const tPaleta& Paleta() const { return m_paleta; }
    bool Fila_Oculta(int Hoja, int Fila) const;
    bool Columna_Oculta(int Hoja, int Columna) const;
    int Ancho_Columna(int Hoja, int Columna) const;  // 1/256 of a character
    int Alto_Fila(int Hoja, int Fila) const;         // twips
    int Hoja_Activa() const { return m_hojaActiva; }
    void Poner_Hoja_Activa(int i);
    // The functions the formulas call by name, numbered from 1 as the formulas' name tokens
    // number them; the name a number shows ("IFERROR" for "_xlfn.IFERROR", empty when there is
    // none), and the number of a name as typed (0 when the book calls no such function).
    const QVector<tFuncionNombrada>& Funciones_Nombradas() const { return m_funciones; }
    QString Nombre_Funcion(int Indice) const;
    int Indice_Funcion(const QString& Nombre) const;

    // ---- changing (each is one history action unless inside Comenzar_Accion). False when the
    // book or the sheet is read-only or the arguments are out of range; Error tells why.
    bool Poner_Valor(int Hoja, int Fila, int Columna, const tValor& Valor);
    // As a user types it: "=..." a formula, a number, TRUE/FALSE, otherwise text.
    bool Poner_Texto(int Hoja, int Fila, int Columna, const QString& Texto);
    bool Poner_Formula(int Hoja, int Fila, int Columna, const QString& Formula);
    bool Borrar_Celdas(int Hoja, const tRango& Rango);  // values and formulas; styles stay
    bool Cambiar_Estilo(int Hoja, const tRango& Rango, const std::function<void(tEstiloCelda&)>& Cambio,
                        const QString& Accion = QString());
    bool Combinar(int Hoja, const tRango& Rango);
    bool Separar(int Hoja, const tRango& Rango);
    bool Ocultar_Filas(int Hoja, int Desde, int Hasta, bool Ocultar);
    bool Ocultar_Columnas(int Hoja, int Desde, int Hasta, bool Ocultar);
    bool Poner_Ancho_Columna(int Hoja, int Columna, int Ancho);
    bool Poner_Alto_Fila(int Hoja, int Fila, int Alto);
    bool Poner_Ancho_Defecto(int Hoja, int Caracteres);
    bool Poner_Alto_Defecto(int Hoja, int Twips);
    bool Poner_Opciones_Vista(int Hoja, bool Rejilla, bool Cabeceras, bool Formulas);
    bool Anadir_Hoja(const QString& Nombre = QString());
    bool Borrar_Hoja(int Hoja);  // a book keeps at least one sheet
    bool Renombrar_Hoja(int Hoja, const QString& Nombre);
    bool Poner_Color_Paleta(int Indice, uint32_t Rgb);
    // Inserts empty cells where Rango is, or deletes its cells, the others moving as Modo says.
    // Every formula of the book that reads moved cells follows them, a reference to a deleted
    // cell becomes #REF!, merges move, grow and shrink with their cells, and whole rows or
    // columns carry their height or width and hidden state. Refused (false, Error) when cells
    // with content would be pushed off the sheet or a merged range would be cut.
    bool Insertar_Celdas(int Hoja, const tRango& Rango, tDesplazamiento Modo);
    bool Eliminar_Celdas(int Hoja, const tRango& Rango, tDesplazamiento Modo);
    // Runs Hacer and records it in the current action, so that undoing the action runs Deshacer
    // and redoing it runs Hacer again. For what the owner keeps beside the book and must
    // follow its changes (a print area).
    void Cambio_Asociado(const std::function<void()>& Hacer, const std::function<void()>& Deshacer);
    // Sorts the rows of Rango by the values in column Columna: numbers, then texts without
    // regard to case, then Booleans and errors, empty cells always last; equal keys keep
    // their order. Formulas moved with their row keep pointing where they pointed relative
    // to it, as when copied.
    bool Ordenar(int Hoja, const tRango& Rango, int Columna, bool Ascendente);

    // ---- the book as a whole
    // Leaves one empty sheet; the read-only state stays as it was. Not undoable: the history is
    // cleared, as after a load.
    void Vaciar();
    // Read-only for the book and each of its sheets.
    void Poner_Solo_Lectura(bool Valor);
    bool Solo_Lectura() const { return m_soloLectura; }
    // Replaces the whole book by Otro's content (used by the file reader once a file has been
    // read completely, so a bad file never leaves half a book). Clears the history.
    void Reemplazar(tLibro& Otro);
    QString Error() const { return m_error; }
    QString Nombre_Nueva_Hoja() const;
    // The font of cells without a format of their own and of new cells (Tamano in twentieths
    // of a point); kept when the book is emptied. A file read in brings its own.
    void Poner_Fuente_Defecto(const QString& Fuente, int Tamano);
    QString Fuente_Defecto() const { return m_estilos.Estilo(0).Fuente; }
    // The reader's progress through a file being loaded, 0 to 100, as Progreso.
    void Informar_Progreso(int Porcentaje) { Q_EMIT Progreso(Porcentaje); }

    // ---- calculation
    bool Calculo_Automatico() const { return m_calculoAutomatico; }
    void Poner_Calculo_Automatico(bool Valor);
    // Recalculates every formula that our evaluator can compute; the others keep their stored
    // results. A formula that reads itself, directly or through others, gets #REF!.
    void Recalcular();

    // ---- history
    // Actions nest: the outermost one is recorded, under its name or, when it has none, under
    // the name of the first action inside it.
    void Comenzar_Accion(const QString& Nombre);
    void Terminar_Accion();
    bool Deshacer(int Acciones = 1);
    bool Rehacer(int Acciones = 1);
    QStringList Acciones_Deshacer() const;  // most recent first
    QStringList Acciones_Rehacer() const;
    void Limpiar_Historia();
    void Poner_Limite_Historia(int Acciones);

    // ---- used by the file codec to fill a book without history, signals or calculation
    void Empezar_Carga();  // no sheets, default styles and palette
    tHoja& Hoja_Carga(int i) { return *m_hojas[size_t(i)]; }
    int Anadir_Hoja_Carga(const QString& Nombre);
    tTablaEstilos& Estilos_Carga() { return m_estilos; }
    tPaleta& Paleta_Carga() { return m_paleta; }
    // The number of a function called by name, added when the book does not have it yet.
    int Anadir_Funcion_Carga(const tFuncionNombrada& Funcion);
    void Poner_Calculo_Carga(bool Automatico) { m_calculoAutomatico = Automatico; }

   Q_SIGNALS:
    void Celdas_Cambiadas(int Hoja, const tRango& Rango);
    void Forma_Cambiada(int Hoja);    // rows, columns, merges or view options of a sheet
    void Hojas_Cambiadas();           // sheets added, removed, renamed; the whole book replaced
    void Historia_Cambiada();
    void Progreso(int Porcentaje);    // a file being read into the book: 0 at its start, 100 at its end

   private:
    struct tAccion {
        QString Nombre;
        std::vector<std::function<void()>> Inversos;
    };
    class tFuente;
    bool Puede_Cambiar(int Hoja, const QString& Que = QString());
    bool Fuera(int Fila, int Columna);
    void Registrar(std::function<void()> Inverso);
    // The primitive changes: each records its own inverse.
    void Poner_Celda_Interna(int Hoja, uint32_t Clave, const tCelda& Celda);
    void Poner_Forma_Interna(int Hoja, const tFormaHoja& Forma);
    void Insertar_Hoja_Interna(int Indice, std::unique_ptr<tHoja> Hoja);
    std::unique_ptr<tHoja> Quitar_Hoja_Interna(int Indice);
    void Poner_Paleta_Interna(const tPaleta& Paleta);
    void Poner_Celdas_Interna(int Hoja, std::map<uint32_t, tCelda> Celdas);
    bool Mover_Celdas(int Hoja, const tRango& Rango, tDesplazamiento Modo, bool Insertar);
    bool Cambiar_Forma(int Hoja, const QString& Accion, const std::function<bool(tFormaHoja&)>& Cambio);
    void Accion_Simple(const QString& Nombre, const std::function<void()>& Hacer);
    void Recalcular_Desde(const QVector<std::pair<int, uint32_t>>& Cambiadas);
    void Evaluar(const QVector<std::pair<int, uint32_t>>& Formulas);
    void Marcar_Dependencias_Sucias() { m_dependenciasValidas = false; }
    void Recalcular_Pendientes();

    std::vector<std::unique_ptr<tHoja>> m_hojas;
    tTablaEstilos m_estilos;
    tEstiloCelda m_estiloDefecto;      // entry 0 of the style table of an emptied book
    tPaleta m_paleta;
    QVector<tFuncionNombrada> m_funciones;
    bool m_soloLectura = false;
    bool m_calculoAutomatico = true;
    int m_hojaActiva = 0;
    QString m_error;

    std::deque<tAccion> m_deshacer, m_rehacer;
    std::unique_ptr<tAccion> m_actual;  // the action being recorded
    int m_profundidadAccion = 0;
    bool m_enHistoria = false;          // undoing or redoing
    int m_limiteHistoria = 100;

    // cells changed while calculation was manual or inside an action, waiting to recalculate
    QVector<std::pair<int, uint32_t>> m_pendientes;
    bool m_recalculoTotal = false;      // ... or every formula of the book
    bool m_dependenciasValidas = false;
    struct tDependencia {
        int Hoja;
        tRango Rango;
        int Hoja_Formula;
        uint32_t Clave_Formula;
    };
    std::vector<tDependencia> m_dependencias;
    void Construir_Dependencias();
    std::unordered_map<uint64_t, std::vector<std::pair<int, uint32_t>>> m_dependenciasCelda;
    int m_silencio = 0;  // > 0: cell signals are gathered by the caller
};
