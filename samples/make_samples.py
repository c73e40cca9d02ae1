#!/usr/bin/env python3
"""Writes the bundled sample track lists: python3 samples/make_samples.py

The files are Shift-JIS as Japanese Windows writes it (code page 932: the "cp932" codec, whose
mapping differs from JIS "shift_jis" for characters such as the full-width tilde) with CR LF line
ends. Each track line carries a 48-byte title field padded with ASCII spaces, the one-space column
gap, and free text in which a note follows a full-width colon, a word and a space.

The expected tag tables in samples/expected/ come from the converter itself, not from here.
"""

import os

ENCODING = "cp932"
TITLE_WIDTH = 48
HERE = os.path.dirname(os.path.abspath(__file__))


def sjis(text):
    return text.encode(ENCODING)


def padded(number, title, tail):
    """A track line whose title fills the field: the title, spaces up to byte 48, the gap, tail."""
    field = sjis(title)
    assert len(field) <= TITLE_WIDTH, (title, len(field))
    return sjis(str(number)) + b" " + field.ljust(TITLE_WIDTH, b" ") + b" " + sjis(tail)


def plain(text):
    return sjis(text)


# A title of exactly 48 bytes whose last character is two bytes wide (う is 82 A4).
FULL_TITLE = "いつか君と見上げた夏の夜空に咲く大輪の花火のよう"
assert len(sjis(FULL_TITLE)) == TITLE_WIDTH and sjis(FULL_TITLE)[-2:] == b"\x82\xa4"

# A title typed past the field without padding: byte 47 is the first byte of ～ (81 60), so the
# 48-byte cut would halve it and the title keeps 47 bytes.
LONG_TITLE = "Overture No.1～遥かなる大地の果てに響く風の歌声～"
assert sjis(LONG_TITLE)[47:49] == b"\x81\x60", sjis(LONG_TITLE)[40:50]

SAMPLES = {
    # An album by one artist, for the comma separator.
    "sample_album.txt": [
        plain("[夜明けのソナタ/星野美咲]"),
        padded(1, "夜明けのソナタ", "4:12 作曲：山田 太郎"),
        padded(2, "表参道の午後", "3:58 参加：ピアノ 佐藤花子"),
        padded(3, "能登の海へ", "5:21"),
        padded(4, FULL_TITLE, "6:03 参加：チェロ 鈴木一郎"),
        plain("5 ソーダ水の恋"),
        padded(6, "十六夜の予感", "4:44 参加：ギター 高橋健"),
    ],
    # A compilation with a comment line, a blank line, a long title and a track with two notes.
    "sample_omnibus.txt": [
        plain("[日本の名曲集 第2集/オムニバス]"),
        plain("※ 曲順はCD裏面の表記どおり"),
        b"",
        padded(1, "さくら横丁", "3:20 歌：ソロ 森山はな"),
        plain("2 " + LONG_TITLE + " 5:40 演奏：管弦楽 東京室内合奏団"),
        padded(3, "名もなき歌", "4:05 編曲：弦 中村真理 合唱：児童 ひまわり会"),
        padded(10, "十字路のブルース", "2:58"),
        padded(11, "ふるさとの空", "4:31 作詞：不詳 ―"),
    ],
    # Titles and shared texts with ASCII commas: meant for the tab separator.
    "sample_tab.txt": [
        plain("[ライブ・アット・武道館, 2023/Hello, Sunshine]"),
        padded(1, "Yes, I Do", "3:33 Vo：リード 佐藤ユキ"),
        padded(2, "さよなら, また明日", "4:10 Gt：ソロ 木村ソウ"),
        padded(3, "表と裏, 光と影", "5:05"),
        padded(4, "Encore: ソ, ラ, シ", "2:22 MC: ありがとう"),
    ],
}


def main():
    for name, lines in SAMPLES.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(b"".join(line + b"\r\n" for line in lines))


if __name__ == "__main__":
    main()
