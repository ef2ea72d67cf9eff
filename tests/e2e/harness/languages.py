"""The Linux program's languages as its users meet them: each one's locale compiled for the tests, the
program's own words in it (as its catalogue has them), and the C library's, asked of glibc itself (its
strerror, in that locale), so that a test checks a whole message line in one language."""
import subprocess
import sys

from .locales import compiled

# language: (the locale compiled, our words for the messages the tests meet)
LANGUAGES = {
    "C": (None, {
        "building": "Building {0}",
        "done": "{0}: done, status 0",
        "open": "Cannot open file {0}: {1}",
        "failed": "Failed: {0}",
        "nothing": "Nothing was built",
        "no file": "The clipboard holds no file",
        "try help": "Try 'zelq-conv --help' for more information.",
        "no assembler": "Cannot find the assembler: looked for rasm and rasm.exe in {0} and for rasm in PATH; "
                        "install rasm, for instance in /usr/local/bin",
        "help": "Usage: zelq-conv [OPTION]... [FILE]...",
    }),
    "ja": ("ja_JP", {
        "building": "{0} をビルド中",
        "done": "{0}: 完了 (ステータス 0)",
        "open": "ファイル {0} は開けません: {1}",
        "failed": "失敗: {0}",
        "nothing": "何もビルドされませんでした",
        "no file": "クリップボードにファイルがありません",
        "try help": "詳しくは 'zelq-conv --help' を実行してください。",
        "no assembler": "アセンブラが見つかりません: {0} に rasm も rasm.exe もなく、PATH に rasm もありません。"
                        "rasm をインストールしてください (例えば /usr/local/bin に)",
        "help": "使い方: zelq-conv [オプション]... [ファイル]...",
    }),
    "fr": ("fr_FR", {
        "building": "Construction de {0}",
        "done": "{0} : terminé, code 0",
        "open": "Impossible d'ouvrir le fichier {0} : {1}",
        "failed": "Échec : {0}",
        "nothing": "Rien n'a été construit",
        "no file": "Le presse-papiers ne contient aucun fichier",
        "try help": "Saisissez « zelq-conv --help » pour plus d'informations.",
        "no assembler": "Impossible de trouver l'assembleur : rasm et rasm.exe cherchés dans {0} et rasm dans "
                        "PATH ; installez rasm, par exemple dans /usr/local/bin",
        "help": "Utilisation : zelq-conv [OPTION]... [FICHIER]...",
    }),
    "de": ("de_DE", {
        "building": "Baue {0}",
        "done": "{0}: fertig, Status 0",
        "open": "Datei {0} kann nicht geöffnet werden: {1}",
        "failed": "Fehlgeschlagen: {0}",
        "nothing": "Nichts wurde gebaut",
        "no file": "Die Zwischenablage enthält keine Datei",
        "try help": "„zelq-conv --help“ liefert weitere Informationen.",
        "no assembler": "Der Assembler ist nicht zu finden: rasm und rasm.exe in {0} und rasm in PATH gesucht; "
                        "installieren Sie rasm, zum Beispiel in /usr/local/bin",
        "help": "Aufruf: zelq-conv [OPTION]... [DATEI]...",
    }),
    "es": ("es_ES", {
        "building": "Construyendo {0}",
        "done": "{0}: hecho, estado 0",
        "open": "No se puede abrir el fichero {0}: {1}",
        "failed": "Falló: {0}",
        "nothing": "No se construyó nada",
        "no file": "El portapapeles no contiene ningún fichero",
        "try help": "Pruebe 'zelq-conv --help' para más información.",
        "no assembler": "No se encuentra el ensamblador: se buscaron rasm y rasm.exe en {0} y rasm en PATH; "
                        "instale rasm, por ejemplo en /usr/local/bin",
        "help": "Modo de empleo: zelq-conv [OPCIÓN]... [FICHERO]...",
    }),
}

_STRERROR = r"""
import ctypes, sys
libc = ctypes.CDLL("libc.so.6")
libc.setlocale(6, b"")  # LC_ALL, from the environment
libc.strerror.restype = ctypes.c_char_p
sys.stdout.buffer.write(libc.strerror(int(sys.argv[1])))
"""


class Language:
    def __init__(self, name, environment):
        self.name = name
        self.environment = environment
        self.words = LANGUAGES[name][1]

    def says(self, key, *parts):
        return self.words[key].format(*parts)

    def reason(self, code, program_environment):
        """The C library's words for the error `code` under this language's environment."""
        return subprocess.run([sys.executable, "-c", _STRERROR, str(code)], capture_output=True, check=True,
                              timeout=60, env=dict(program_environment, **self.environment)).stdout.decode()


def language(name, folder):
    """The language `name`, its locale compiled into `folder` (UTF-8) where it needs one; None where localedef
    cannot make it."""
    locale = LANGUAGES[name][0]
    if locale is None:
        return Language(name, {"LANG": "C.UTF-8"})
    if compiled(folder, locale, "UTF-8") is None:
        return None
    return Language(name, {"LOCPATH": folder, "LANG": f"{locale}.UTF-8"})
