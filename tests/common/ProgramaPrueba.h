// Running the real collection manager in a test: a copy of the built program folder in a
// temporary folder, started as a separate process on the offscreen platform.
#pragma once

#include <QProcess>
#include <QString>
#include <memory>

// Copies the built executable, the layers' libraries it runs on and its companion files (files
// named "ColeccionesTevo_*" and the data folder) into Destino. Returns the copied executable's path, or an empty text on failure.
QString Copiar_Programa(const QString& Destino);

// A started copy of the program: offscreen, message boxes answered unattended (their texts on
// standard error), diagnostics of every layer on, the splash gone as soon as the start-up is
// done, and its own runtime folder so that its single-instance name does not meet any other run.
class tProcesoPrograma {
   public:
    tProcesoPrograma(const QString& Ejecutable, const QString& Carpeta_Runtime);
    ~tProcesoPrograma();
    void Iniciar();
    // Before Iniciar: message boxes are shown and wait for an answer, as for a user.
    void Mostrar_Avisos();
    bool Esperar_Fin(int Milisegundos);
    void Matar();
    // Everything the process wrote to standard error so far.
    QString Salida();
    bool Esperar_Salida(const QString& Texto, int Milisegundos);
    QProcess& Proceso() { return *m_proceso; }

   private:
    std::unique_ptr<QProcess> m_proceso;
    QString m_ejecutable;
    QString m_salida;
};
