// A fresh temporary program folder for a test: its own keys file, the configuration unit
// started on it, message boxes shown (not answered unattended).
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// Fails the running test (and returns an invalid folder) when the folder cannot be made.
std::unique_ptr<QTemporaryDir> Nueva_Carpeta_Programa_Prueba();

// The same on a folder the test already has: program folder, keys file, configuration unit.
void Usar_Carpeta_Programa_Prueba(const QString& Carpeta);
