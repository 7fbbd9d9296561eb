// Uniform entry behaviour of the edit dialogs: checked entry of dates, song durations (minutes
// and seconds) and numbers into data-aware edits, the key filter of number edits, Enter that
// confirms an extended combo's choice, and the focus behaviour (focus colour, a numeric field's
// display format lifted while edited, spelling checked while focused, focus kept in a control
// whose check failed). The text rules are pure functions; tClaseAux plugs them into controls.
#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QTime>

class QComboBox;
class QLineEdit;
class QWidget;
class tCampo;
class tDBComboBox;
class tDBEdit;

// ---- The text rules

enum class tLectura { Vacia, Valida, Invalida };

// "", "  /  /    " and "__/__/____" stand for no date.
bool Texto_Fecha_Vacio(const QString& Texto);
struct tFechaLeida {
    tLectura Resultado = tLectura::Invalida;
    QDate Fecha;
};
// A date typed in the program's short date order (day first unless Mes_Primero); a one- or
// two-digit year falls within the 50 years around today.
tFechaLeida Leer_Texto_Fecha(const QString& Texto, bool Mes_Primero);

struct tDuracionLeida {
    tLectura Resultado = tLectura::Invalida;
    QTime Duracion;  // minutes and seconds past midnight
};
// "mm:ss" as the duration mask leaves it: "_" dropped; empty or ":" is no duration; a blank in
// the first five characters only as the first one; minutes and seconds below 60.
tDuracionLeida Leer_Texto_Duracion(const QString& Texto);
// "nn:ss" with two digits each; a zero duration shows nothing.
QString Texto_Duracion(const QTime& Duracion);

// What the number key filter does with one typed character.
struct tTeclaNumero {
    bool Aceptada = false;
    QChar Caracter;  // the character that goes in (a "." becomes the decimal separator)
};
// Tag = decimals + 10 x negatives: decimals when Tag mod 10 is not 0, a sign when Tag >= 10.
tTeclaNumero Filtrar_Tecla_Numero(const QString& Texto, int Posicion, int Tag, QChar Tecla, QChar Separador);
int Tag_Numero(int Decimales, bool Negativos);

// Arrow Up or Down on a time text with the caret at Posicion: the hour (caret 0 or 1, up to 12
// or 23) or the minute (caret 3 or 4, up to 59) one step, written back with two digits.
// Anything else gives the text unchanged.
QString Paso_Flecha_Hora(const QString& Texto, int Posicion, bool Arriba, bool Formato_12_Horas);

// Numbers typed into a field: empty is valid (no value).
struct tNumeroLeido {
    tLectura Resultado = tLectura::Invalida;
    double Real = 0;
    qint64 Entero = 0;
};
tNumeroLeido Leer_Texto_Real(const QString& Texto, QChar Separador);
tNumeroLeido Leer_Texto_Entero(const QString& Texto);

// ---- The event sink

// Owns the check result; its handlers are what the routines below plug into the controls.
class tClaseAux {
   public:
    bool Verificacion_Correcta = true;

    bool Verificar_Fecha(tCampo& Campo, const QString& Texto);
    bool Verificar_Duracion(tCampo& Campo, const QString& Texto);
    QString Mostrar_Duracion(const tCampo& Campo);
    void Tecla_Hora(QWidget* Control, QChar& Tecla);
    void Tecla_Flecha_Hora(QWidget* Control, int Tecla);
    void Tecla_Numero(QWidget* Control, QChar& Tecla);
    bool Verificar_Real(tCampo& Campo, const QString& Texto);
    bool Verificar_Entero(tCampo& Campo, const QString& Texto);
    void Entrar(QWidget* Control);
    void Salir(QWidget* Control);
    void Intro_Combo(QWidget* Control, QChar& Tecla);
};
tClaseAux& ClaseAux();

// ---- Assigning the handlers

void Asignar_Control_Fecha(tDBEdit* Edit, bool Vacio_Permitido);
void Asignar_Control_Duracion(tDBEdit* Edit, bool Vacio_Permitido);
// Any edit; a data-aware one also gets the field check.
void Asignar_Control_Numero(QLineEdit* Edit, int Decimales, bool Negativos);
void Asignar_Control_Numero_Combo(QComboBox* Combo, int Decimales, bool Negativos);
void Asignar_Intro_Combo(QComboBox* Combo);
// The field behind Edit and Edit itself place their text with Alineacion; nothing without a field.
void Alinear_Campo(tDBEdit* Edit, Qt::Alignment Alineacion);
void Asignar_Eventos_Foco(QWidget* Contenedor);
void Entrar_Control(QWidget* Control);
void Salir_Control(QWidget* Control);
void Activar_Corrector_Control(QWidget* Control);
void Desactivar_Corrector_Control(QWidget* Control);
// The result of the last field check; reading it sets it back to True.
bool Leer_Resultado_Verificacion();
// A control whose check failed is about to get the focus back (the focus change under way has
// not finished yet).
bool Foco_Devolviendose();

// The colour a focused editable control is painted in (configured focus colour).
void Usar_Color_Foco(const QColor& Color);
QColor Color_Foco();
// A control's background colour as the styling routines set it.
QColor Color_Control(const QWidget* Control);
void Poner_Color_Control(QWidget* Control, const QColor& Color);
