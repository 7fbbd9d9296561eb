// A fresh temporary program folder for a test: its own keys file, the configuration unit
// started on it, message boxes shown (not answered unattended).
#pragma once

#include <QTemporaryDir>
#include <memory>

// Fails the running test (and returns an invalid folder) when the folder cannot be made.
std::unique_ptr<QTemporaryDir> Nueva_Carpeta_Programa_Prueba();
