<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>Display</name>
    <message>
        <source>no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set)</source>
        <translation>no hay pantalla en la que abrir la ventana (DISPLAY y WAYLAND_DISPLAY no están definidas)</translation>
    </message>
    <message>
        <source>cannot open the window on X: DISPLAY is not set</source>
        <translation>no se puede abrir la ventana en X: DISPLAY no está definida</translation>
    </message>
    <message>
        <source>cannot open display %1</source>
        <translation>no se puede abrir la pantalla %1</translation>
    </message>
    <message>
        <source>cannot open Wayland display %1</source>
        <translation>no se puede abrir la pantalla Wayland %1</translation>
    </message>
    <message>
        <source>cannot open the window: Qt&apos;s %1 plugin is not installed</source>
        <translation>no se puede abrir la ventana: el complemento %1 de Qt no está instalado</translation>
    </message>
</context>
<context>
    <name>Failures</name>
    <message>
        <source>the assembler failed on %1 (signal %2)</source>
        <translation>el ensamblador falló con %1 (señal %2)</translation>
    </message>
    <message>
        <source>the assembler failed on %1 (status %2)</source>
        <translation>el ensamblador falló con %1 (estado %2)</translation>
    </message>
</context>
<context>
    <name>Fatal</name>
    <message>
        <source>cannot open the window: Qt cannot start its platform %1</source>
        <translation>no se puede abrir la ventana: Qt no puede iniciar su plataforma %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Open Songs…</source>
        <translation>&amp;Abrir canciones…</translation>
    </message>
    <message>
        <source>&amp;Paste Songs</source>
        <translation>&amp;Pegar canciones</translation>
    </message>
    <message>
        <source>C&amp;lear Output</source>
        <translation>&amp;Limpiar la salida</translation>
    </message>
    <message>
        <source>What the assembler writes for each song appears here.</source>
        <translation>Lo que el ensamblador escribe para cada canción aparece aquí.</translation>
    </message>
    <message>
        <source>File being built</source>
        <translation>Fichero en construcción</translation>
    </message>
    <message>
        <source>Assembler output</source>
        <translation>Salida del ensamblador</translation>
    </message>
    <message>
        <source>Open Songs</source>
        <translation>Abrir canciones</translation>
    </message>
    <message>
        <source>Assembler sources (*.asm)</source>
        <translation>Fuentes en ensamblador (*.asm)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Todos los ficheros (*)</translation>
    </message>
    <message>
        <source>Nothing was built</source>
        <translation>No se construyó nada</translation>
    </message>
    <message>
        <source>The clipboard holds no file</source>
        <translation>El portapapeles no contiene ningún fichero</translation>
    </message>
    <message>
        <source>The drop brought no file.</source>
        <translation>Lo soltado no trajo ningún fichero.</translation>
    </message>
    <message>
        <source>Waiting for another build of %1 to save it</source>
        <translation>Esperando a que otra construcción de %1 lo guarde</translation>
    </message>
    <message>
        <source>This build follows once it has</source>
        <translation>Esta construcción seguirá en cuanto lo haya hecho</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Falló: %1</translation>
    </message>
    <message>
        <source>Drag asm file to here.</source>
        <translation>Arrastre aquí un fichero asm.</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Cannot open file %1</source>
        <translation>No se puede abrir el fichero %1</translation>
    </message>
    <message>
        <source>Cannot open file %1: %2</source>
        <translation>No se puede abrir el fichero %1: %2</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>No se puede crear el fichero %1</translation>
    </message>
    <message>
        <source>Cannot create file %1: %2</source>
        <translation>No se puede crear el fichero %1: %2</translation>
    </message>
    <message>
        <source>Cannot run %1</source>
        <translation>No se puede ejecutar %1</translation>
    </message>
    <message>
        <source>Cannot run %1: %2</source>
        <translation>No se puede ejecutar %1: %2</translation>
    </message>
    <message>
        <source>Cannot find the assembler: looked for rasm and rasm.exe in %1 and for rasm in PATH; install rasm, for instance in /usr/local/bin</source>
        <translation>No se encuentra el ensamblador: se buscaron rasm y rasm.exe en %1 y rasm en PATH; instale rasm, por ejemplo en /usr/local/bin</translation>
    </message>
    <message>
        <source>Cannot read the file %1: it contains NUL bytes</source>
        <translation>No se puede leer el fichero %1: contiene bytes NUL</translation>
    </message>
    <message>
        <source>Cannot build the file %1: it is not text, so it is no song source</source>
        <translation>No se puede construir el fichero %1: no es texto, así que no es la fuente de una canción</translation>
    </message>
    <message>
        <source>Error reading from the file %1</source>
        <translation>Error al leer el fichero %1</translation>
    </message>
    <message>
        <source>Error reading from the file %1: %2</source>
        <translation>Error al leer el fichero %1: %2</translation>
    </message>
    <message>
        <source>Error writing to the file %1</source>
        <translation>Error al escribir en el fichero %1</translation>
    </message>
    <message>
        <source>Error writing to the file %1: %2</source>
        <translation>Error al escribir en el fichero %1: %2</translation>
    </message>
    <message>
        <source>Cannot create the window %1</source>
        <translation>No se puede crear la ventana %1</translation>
    </message>
    <message>
        <source>Left %1 as it is: it changed while it was being built</source>
        <translation>%1 se deja como está: cambió mientras se construía</translation>
    </message>
    <message>
        <source>Cannot create a file in the folder %1</source>
        <translation>No se puede crear un fichero en la carpeta %1</translation>
    </message>
    <message>
        <source>Cannot create a file in the folder %1: %2</source>
        <translation>No se puede crear un fichero en la carpeta %1: %2</translation>
    </message>
    <message>
        <source>Error writing to a file in the folder %1</source>
        <translation>Error al escribir en un fichero de la carpeta %1</translation>
    </message>
    <message>
        <source>Error writing to a file in the folder %1: %2</source>
        <translation>Error al escribir en un fichero de la carpeta %1: %2</translation>
    </message>
    <message>
        <source>Cannot read the window description (%1)</source>
        <translation>No se puede leer la descripción de la ventana (%1)</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>No es un fichero regular</translation>
    </message>
    <message>
        <source>The file got shorter while it was read</source>
        <translation>El fichero se acortó mientras se leía</translation>
    </message>
    <message>
        <source>Not the name of a local file</source>
        <translation>No es el nombre de un fichero local</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Usage: zelq-conv [OPTION]... [FILE]...
Builds each song source FILE in the order given: puts the origin line
&quot;org #d500&quot; in front of it, saves it with CR LF line ends and starts the
assembler on it. Stops at the first FILE that fails.
Without FILE, opens the window: drop song sources onto it to build them; the
window shows what each assembler writes and how it ended.

  -h, --help       show this help and exit
      --version    show the version and exit
      --wait       build the FILEs one after another, each assembler waited
                   for (it writes to this program&apos;s standard output and
                   error); the first failure, of a FILE or of its assembler,
                   stops the rest. Needs a FILE
      --error-box  show errors in a box as well (for the desktop&apos;s launcher)
      --           every argument after it is a FILE, even one that begins
                   with &apos;-&apos;

The assembler is &quot;rasm&quot; beside this program, else &quot;rasm.exe&quot; beside it, else
&quot;rasm&quot; on PATH. It is started as: rasm FILE -o FILE-without-its-extension
Where there is none, no FILE is changed.

Exit status: 0 when every FILE was built (its assembler started; with --wait,
also ended with status 0), 1 after an error, 2 for a usage error, 3 with --wait
when an assembler failed.
</source>
        <translation>Modo de empleo: zelq-conv [OPCIÓN]... [FICHERO]...
Construye cada fuente de canción FICHERO en el orden dado: pone delante la
línea de origen &quot;org #d500&quot;, la guarda con finales de línea CR LF e inicia el
ensamblador sobre ella. Se detiene en el primer FICHERO que falle.
Sin FICHERO, abre la ventana: suelte en ella fuentes de canciones para
construirlas; la ventana muestra lo que escribe cada ensamblador y cómo
terminó.

  -h, --help       muestra esta ayuda y termina
      --version    informa de la versión y termina
      --wait       construye los FICHEROs uno tras otro, esperando a cada
                   ensamblador (escribe en la salida estándar y en la salida
                   de error de este programa); el primer fallo, de un FICHERO
                   o de su ensamblador, detiene el resto. Necesita un FICHERO
      --error-box  muestra los errores también en un cuadro (para el
                   lanzador del escritorio)
      --           todo argumento tras él es un FICHERO, aunque empiece
                   por &apos;-&apos;

El ensamblador es &quot;rasm&quot; junto a este programa, si no &quot;rasm.exe&quot; junto a él, si
no &quot;rasm&quot; en PATH. Se inicia así:
  rasm FICHERO -o FICHERO-sin-su-extensión
Si no hay ninguno, no se modifica ningún FICHERO.

Estado de salida: 0 cuando se construyó cada FICHERO (se inició su
ensamblador; con --wait, terminó también con el estado 0), 1 tras un error, 2
por un error de uso, 3 con --wait cuando falló un ensamblador.
</translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <source>write error</source>
        <translation>error de escritura</translation>
    </message>
</context>
<context>
    <name>OutputView</name>
    <message>
        <source>[earlier lines not kept: %1]</source>
        <translation>[líneas anteriores no conservadas: %1]</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>no errors</source>
        <translation>ningún error</translation>
    </message>
    <message>
        <source>error %1 of %2: %3</source>
        <translation>error %1 de %2: %3</translation>
    </message>
    <message>
        <source>wrapped to the first error; %1</source>
        <translation>de vuelta al primer error; %1</translation>
    </message>
    <message>
        <source>wrapped to the last error; %1</source>
        <translation>de vuelta al último error; %1</translation>
    </message>
</context>
<context>
    <name>ShownBuilds</name>
    <message>
        <source>Building %1</source>
        <translation>Construyendo %1</translation>
    </message>
    <message>
        <source>%1: FAILED, the assembler was ended by %2</source>
        <translation>%1: FALLÓ, el ensamblador fue terminado por %2</translation>
    </message>
    <message>
        <source>%1: FAILED, the assembler ended with status %2</source>
        <translation>%1: FALLÓ, el ensamblador terminó con el estado %2</translation>
    </message>
    <message>
        <source>%1: done, status 0</source>
        <translation>%1: hecho, estado 0</translation>
    </message>
    <message>
        <source>%1: done, status 0, output %2</source>
        <translation>%1: hecho, estado 0, salida %2</translation>
    </message>
</context>
<context>
    <name>Texts</name>
    <message>
        <source>Try &apos;zelq-conv --help&apos; for more information.</source>
        <translation>Pruebe &apos;zelq-conv --help&apos; para más información.</translation>
    </message>
    <message>
        <source>option &apos;--wait&apos; needs a FILE to build</source>
        <translation>la opción &apos;--wait&apos; necesita un FICHERO que construir</translation>
    </message>
    <message>
        <source>waiting for another build of %1 to save it</source>
        <translation>esperando a que otra construcción de %1 lo guarde</translation>
    </message>
</context>
<context>
    <name>Unexpected</name>
    <message>
        <source>memory exhausted</source>
        <translation>memoria agotada</translation>
    </message>
    <message>
        <source>unexpected error</source>
        <translation>error inesperado</translation>
    </message>
</context>
</TS>
