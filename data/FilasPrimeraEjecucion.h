// Rows an earlier program added at first run with Spanish names, put into the English every list
// ships with. A row that still holds its first-run name is renamed; where the English row is there
// already (a basic list ships it), the Spanish row is merged into it: every record that pointed to
// it points to the English row, and then it goes. A row the user renamed or annotated is the
// user's and is left alone.
#pragma once

class tConexion;

// Renames or merges those rows on Conexion, all in one transaction; the number of rows renamed
// or merged. Engine failures raise, and then nothing has changed.
int Traducir_Filas_Primera_Ejecucion(tConexion& Conexion);
