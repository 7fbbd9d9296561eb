// The desk calculator's working, apart from its window: the keys change this state and the
// window only shows it, so every sequence of keys can be checked without a screen.
//
// Operations chain left to right without precedence (2 + 3 x 4 = 20). The display holds at most
// 23 characters and is empty when no number stands in it. A division by zero, the square root of
// a negative number and a result beyond the range of a double each clear the calculation (memory
// and constant stay) and say so through the message seam; no infinity or NaN ever reaches the
// display or a register.
#pragma once

#include <QChar>
#include <QString>
#include <functional>

struct trInfoCalculadora;

class tEstadoCalculadora {
   public:
    // The operation codes: 0 none, 1 add, 2 subtract, 3 multiply, 4 divide, 5 percentage.
    enum tOperacion : int { opNinguna = 0, opSumar = 1, opRestar = 2, opMultiplicar = 3, opDividir = 4, opPorcentaje = 5 };
    enum tMemoria : int { mSumar, mRestar, mMultiplicar, mDividir };
    static constexpr int kMaxDisplay = 23;

    // Separador: the decimal separator shown and read (the locale's by default).
    explicit tEstadoCalculadora(QChar Separador = QChar());

    // ---- Keys.
    // A digit "0".."9", the separator "." (or the locale's), or a whole number text (memory and
    // constant recall, paste).
    void Entrada(const QString& Texto);
    void Operador(int Operacion);
    void Igual();
    void Signo();
    void Inverso();
    void Raiz_Cuadrada();
    void Borrar();       // CL
    void Borrar_Todo();  // CA
    void Retroceso();
    void Memoria_Guardar();
    void Memoria_Recuperar();
    void Memoria_Borrar();
    void Memoria_Operar(tMemoria Operacion);
    void Constante_Guardar();
    void Constante_Recuperar();
    void Constante_Borrar();
    void Constante_Operar(tMemoria Operacion);
    // To the foreign currency (A x rate) or back to the local one (A / rate).
    void Convertir_Moneda(bool A_Divisa, const trInfoCalculadora& Info);
    // A pasted text: a number is entered as if typed; anything else is ignored (False).
    bool Pegar(const QString& Texto);
    // Shows Valor in the display; 0 empties it.
    void SetValor(double Valor);

    // ---- What the window shows.
    QString Display, Operando1, Operando2, Operacion, OperacionNueva;
    QString Memoria, Constante;  // "M" / "K" when they hold a value
    QString Hint_Memoria, Hint_Constante;  // "short|long"

    double M = 0, K = 0, A = 0, B = 0;
    int Op = opNinguna;
    bool Nuevo_Numero = true;
    bool Limpiar_Paneles = false;
    bool Mostrar_Primero = false;

    // Run after a fault has cleared the calculation and before its message (the window shows
    // the cleared display under the box).
    std::function<void()> Al_Reiniciar;

    QChar Separador() const { return m_sep; }
    // The number a text of the display or a panel stands for (0 for an empty or unreadable text).
    double Valor(const QString& Texto) const;
    // A number as the calculator writes it: at most 15 significant digits, fixed notation while
    // it has at most 15 integer digits and is not below 0.00001, else "d.dddE±x".
    static QString Formatear(double Valor, QChar Separador);
    QString Formatear(double Valor) const { return Formatear(Valor, m_sep); }
    static QString Simbolo(int Operacion);

   private:
    // Clears the calculation after a fault and tells the user why.
    void Reiniciar_Con_Error(const QString& Mensaje);
    void Division_Cero();
    // False (and the reset) when Valor is not a finite number.
    bool Resultado_Valido(double Valor);
    // X Operacion Y into R (R untouched after a fault): the one place where the keys, the
    // memory and the constant divide by zero or leave the range; False after a fault.
    bool Operar(int Operacion, double X, double Y, double& R);
    static int Operacion_Binaria(tMemoria Operacion);
    // Runs Op on A and B into A; False after a fault.
    bool Calcular();
    void Unaria(bool Raiz);
    void Mostrar_Memoria();
    void Mostrar_Constante();
    QChar m_sep;
};
