#!/usr/bin/env python3
# Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/<target>:
# realistic configurations (Shift-JIS, CR LF, comments, -W lines, indented
# and long lines, full-width spaces, a lone lead byte), path names and
# command tails, in the input layout that each target reads.
import os
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
def put(target, name, data):
    d = os.path.join(root, target); os.makedirs(d, exist_ok=True)
    open(os.path.join(d, name), 'wb').write(data)

SJ_HYO = b'\x95\x5c'          # 表 (second byte is a backslash)
SJ_JI = b'\x8e\xa6'           # 示
FWS = b'\x81\x40'             # full-width space
configs = {
  'basic': b'*.MAG  magview $a\r\n*.PI  piview $a\r\n*.JPG  jpgview /q $a\r\n',
  'comments': b'; picture viewers\r\n*.MAG  magview $a ; show it\r\n*.PI   piview $a;x /s\r\n',
  'wait': b'-W\r\n*.MAG  magview $a\r\n/wait\r\n*.PI  piview $a\r\n',
  'entry': b'*.MAG  mag2bmp $a $p$f.BMP\r\n  bmpview $p$f.BMP\r\n\tdel $p$f.BMP\r\n*.* echo $a\r\n',
  'fullwidth': b'*.MAG' + FWS + b'magview' + FWS + b'$a\r\n' + FWS + b'more $a\r\n  ' + FWS + b'x\r\n',
  'lone_lead': b'*.MAG  magview $a \x83',
  'sjis_names': SJ_HYO + b'*.MAG  view $a\r\n*' + SJ_HYO + b'.*  ' + SJ_HYO + SJ_JI + b' $d$p$f$e\r\n',
  'ctrl_z': b'*.MAG view $a\r\n\x1a*.PI never\r\n',
  'macros': b'*.*  echo $$ $; $S $s $T $t $d$p$f$e $x a$ $\r\n  echo $A$a$F$E$P$D\r\n',
  'lf_only': b'*.mag\tmagview\t$a\n\tconv $a\n\n*.pi piview $a\n',
  'empty_cmd': b'*.MAG\r\n*.PI    \r\nREADME  more $a\r\n',
  'no_newline': b'*.PI view $a\r\n*.MAG',
  'long_token': b'*.MAG ' + b'A' * 127 + b'\r\n*.PI ' + b'B' * 128 + b' x\r\n',
  'many_tokens': b'*.MAG ' + b' '.join(b't%d' % i for i in range(20)) + b'\r\n',
  'area_full': b'*.* ' + b'C' * 100 + b' ' + b'D' * 20 + b' $a\r\n',
  'long_pattern': b'X' * 300 + b'.MAG view\r\n*.MAG ok $a\r\n',
  'drive_dir': b'A:*.*  a-drive $a\r\n\\PIC\\*.MAG  pic $a\r\nC:\\PIC\\*.MAG  cpic $p\r\n*.JPEG jpe $e\r\n',
  'wildcards': b'AB*.X  one\r\nA?.X  two\r\n*.  three\r\n*  four $a\r\n',
  'cr_inside': b'*.MAG ma\rgview $a\r\r\n  second\r\n',
  'tail_long': b'*.* ' + b' '.join([b'Z' * 30] * 4) + b' $a\r\n',
  'blank_lines': b'\r\n   \r\n\t\r\n' + FWS + b'\r\n*.MAG v $a\r\n   \r\n',
}
names = {
  'basic': b'PIC.MAG', 'comments': b'C:\\PIC\\GIRL.PI', 'wait': b'pic.pi',
  'entry': b'C:\\PIC\\GIRL.MAG', 'fullwidth': b'A.MAG', 'lone_lead': b'B.MAG',
  'sjis_names': SJ_HYO + SJ_JI + b'.MAG', 'ctrl_z': b'PIC.MAG', 'macros': b'C:\\PIC\\GIRL.MAG',
  'lf_only': b'pic.mag', 'empty_cmd': b'README', 'no_newline': b'Z.MAG',
  'long_token': b'X.PI', 'many_tokens': b'MANY.MAG', 'area_full': b'C:\\VERYLONGDIRNAME\\SUBDIRECTORY\\LONGFILENAME.JPEG',
  'long_pattern': b'PIC.MAG', 'drive_dir': b'a:\\PIC\\GIRL.MAG', 'wildcards': b'ABC.X',
  'cr_inside': b'A.MAG', 'tail_long': b'D:\\' + b'Q' * 60 + b'\\NAME.EXT', 'blank_lines': b'  LEAD.MAG',
}
flag_sets = {'basic': [0x00, 0x01, 0x10, 0x20], 'entry': [0x00, 0x01, 0x40], 'wait': [0x00, 0x01],
             'tail_long': [0x00], 'area_full': [0x00, 0x01], 'many_tokens': [0x00, 0x01]}
for key, cfg in configs.items():
    name = names[key]
    put('command_line', key, name + b'\0' + cfg)
    for flags in flag_sets.get(key, [0x01]):
        put('pipeline', '%s_%02x' % (key, flags), bytes([flags]) + name + b'\0' + cfg)
# Options: -f forms, the configuration beside the program, PATH search.
put('pipeline', 'config_abs', bytes([0x03]) + b'PIC.MAG\0C:\\WORK\\VXM.cfg\0' + configs['basic'])
put('pipeline', 'config_bare', bytes([0x87]) + b'PIC.MAG\0VXM.cfg\0' + configs['basic'])
put('pipeline', 'config_long', bytes([0x83]) + b'PIC.MAG\0VERYLONGNAME.CONFIG\0' + configs['basic'])
put('pipeline', 'config_missing', bytes([0x03]) + b'PIC.MAG\0D:\\ETC\\MY.CNF\0' + configs['basic'])
put('pipeline', 'program_dir', bytes([0x80]) + b'PIC.MAG\0' + configs['entry'])
# PATH and COMSPEC from the input (flag 0x08): the PATH value, then the
# COMSPEC value (none when empty).
envs = {
  'path_search': (b'C:\\TEMP;D:\\BIN\\;D:', b''),
  'path_odd': (b';;C:..\\..\\X;' + SJ_HYO + b'\\;D:/BIN/', b''),
  'path_root': (b'C:\\;D:', b''),
  'comspec_full': (b'', b'C:\\DOS\\COMMAND.COM'),
  'comspec_lower': (b'', b'c:/dos/command.com'),
  'comspec_relative': (b'C:\\DOS', b'COMMAND'),
  'comspec_wildcard': (b'C:\\DOS', b'C:\\DOS\\*.COM'),
  'comspec_dotdot': (b'', b'C:\\WORK\\..\\DOS\\.\\COMMAND.COM'),
  'comspec_overlong': (b'', b'VXM.cfg' + b'X' * 80),
}
for key, (path, comspec) in envs.items():
    put('pipeline', key, bytes([0x08]) + b'PIC.MAG\0' + path + b'\0' + comspec + b'\0' + configs['entry'])
put('pipeline', 'help', bytes([0x00]) + b'-h\0' + configs['basic'])
# Runs (0xFF k c: the byte c written (k + 1) * 256 times): more than 65,536
# blanks of indentation and between tokens, lines over 64 KB, a file over
# 64 KB before the entry, a long token behind the cut.
def run(k, c): return b'\xff' + bytes([k]) + c
runs = {
  'run_indent_64k': b'*.MAG a\r\n' + run(255, b' ') + b'b\r\n',
  'run_indent_96k': b'*.MAG a\r\n' + run(255, b'\t') + run(127, b' ') + b'b\r\n' + run(128, b' ') + b'\r\n',
  'run_between': b'*.MAG a' + run(160, b' ') + b'b' + run(255, b' ') + b'c\r\n',
  'run_big_file': run(255, b'X') + b'\r\n' + run(200, b'\n') + b'  ' + run(255, b'y') + b'\r\n*.MAG ok $a\r\n',
  'run_cut': b'*.MAG a ' + run(0, b'Z') + b' ' + run(255, b' ') + b'del x\r\n' + run(255, b' ') + b'next\r\n',
}
for key, cfg in runs.items():
    for flags in (0x00, 0x01):
        put('pipeline', '%s_%02x' % (key, flags), bytes([flags]) + b'PIC.MAG\0' + cfg)
put('pipeline', 'option_name', bytes([0x01]) + b'-x\0' + configs['basic'])

# File names: the split text up to the first zero; for merge the first byte
# is the size, then drive, dir, name and ext.
paths = [b'C:\\PIC\\GIRL.MAG', b'C:/PIC/GIRL.MAG', b'  GIRL.MAG', b'C:GIRL.MAG', b'C:\\',
         b'DIR.EXT\\NAME', b'A.B.C', b'FOO..', b'C:\\PIC\\..', b'X:.', b'.MAG', b'*.*', b'AB:C.TXT',
         b'LONGFILENAME.JPEG', b'A.C ', b'\tA.B', b'C:\\DATA\\' + SJ_HYO, b'\x81:\\A', b'\x81:.',
         b'C:\\' + b'D' * 70 + b'\\N.E', b' ' * 5 + b'P' * 90 + b'.EXT']
for i, p in enumerate(paths):
    put('file_name', 'split_%02d' % i, p)
merges = [(128, b'C:', b'\\PIC\\', b'GIRL', b'.MAG'), (128, b'C:', b'\\PIC', b'GIRL', b'.MAG'),
          (128, b'C:', b'\\' + SJ_HYO, b'A', b'.TXT'), (128, b'C:', b'DIR/', b'A', b''),
          (128, b'C', b'', b'VXM', b'.cfg'), (128, b'', b'', b'VXM', b'.cfg'),
          (10, b'C:', b'\\PIC\\', b'GIRL', b'.MAG'), (1, b'C:', b'\\', b'A', b'.B'),
          (0, b'C:', b'\\', b'A', b'.B'), (255, b'CD', b'D' * 65, b'N' * 8, b'.EEE')]
for i, (size, *parts) in enumerate(merges):
    put('file_name', 'merge_%02d' % i, bytes([size]) + b'\0'.join(parts) + b'\0')

# Command tails: max_args selector, count byte, text.
tails = [b' PIC.MAG\r', b' -t PIC.MAG\r', b' -f "MY CFG" A.MAG\r', b' ""  "a b"c "unclosed\r',
         b'\t' + SJ_HYO + b'"x" ' + SJ_JI + b'\r', b' ' + b'a ' * 63 + b'\r', b'B' * 127,
         b' a\rb c\r', b'\x81']
for i, t in enumerate(tails):
    put('command_tail', 'tail_%02d' % i, bytes([64, min(len(t), 255)]) + t)
put('command_tail', 'count_lies', bytes([64, 255]) + b' a b c\r')
put('command_tail', 'few_args', bytes([2, 11]) + b' a b c d e\r')
put('command_tail', 'no_args', bytes([0, 4]) + b' a\r')
