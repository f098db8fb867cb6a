"""Every text of the program that the end-to-end suites expect, as the
console shows it (each line end as CR LF); a suite encodes a text to
Shift-JIS (cp932) where it compares bytes. Written here apart from
src/runtime/texts.cpp, so that a text changed there by mistake fails."""

BANNER = "\x1b[36;mVexomat Ver 1.20\x1b[37;m  file launcher for DOS\r\n"
HELP = ("\r\n『オプション』\r\n\t-t\t\tテストモード\r\n\t-h\t\tヘルプ表示\r\n"
        "\t-f<fname>\tコンフィグファイルの指定")


def usage(name):
    """The usage line for the program named name."""
    return "Usage : %s [-t|-h|-f<config file>] <file name>\r\n" % name


# The command line's errors.
NO_CONFIG = "ｺﾝﾌｨｸﾞﾌｧｲﾙが指定されていません\r\n"
NO_FILE = "ﾌｧｲﾙ名が指定されていません\r\n"

# The configuration's errors; %s is the path or the file name.
MISSING = "コンフィグファイル(%s)が存在しません."
NO_ENTRY = "このファイル名(%s)に該当するものはありません."
BAD_CHAR = "文字が不適当です."

# Test mode's first line, by run mode.
OVERLAY = "Mode : Overlay\r\n"
CHILD = "Mode : Child Prossece\r\n"

# Start failures, as written to standard error without a line end.
NOENT = "起動ファイルまたはディレクトリが存在しません."
NOMEM = "メモリが足りません."
NOEXEC = "実行可能形式ではありません."

# The key wait's prompt: a line end first, none after it.
PROMPT = "\r\n何かキーを押して下さい."
