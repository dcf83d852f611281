#!/usr/bin/env python3
"""Makes the damaged gzip files of this folder from a sound one.

Usage: make_damaged.py SOUND.gz OUTPUT_FOLDER

Each output is the sound file with one fault put into its deflate data, the
rest of the bits unchanged (shifted where the fault changes a length):

  incomplete_code.pdb.gz   the second block's literal/length code has an
                           unused code word: the code length of its last
                           code (in canonical order) is one longer
  distance_too_far_back.pdb.gz
                           the first copy of 100 bytes or more after the
                           first 1500 bytes reaches before the first byte
  invalid_distance_code.pdb.gz
                           the block of the first copy of 100 bytes or more
                           after the first 20000 bytes is written again with
                           the fixed codes, that copy with distance code 30

Long copies, so that a decoder that counts the bytes of the faulty copy
before refusing it hands out whole lines of stale bytes.
"""
import struct
import sys
import zlib

LEN_BASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83,
            99, 115, 131, 163, 195, 227, 258]
LEN_EXTRA = [0] * 8 + [1] * 4 + [2] * 4 + [3] * 4 + [4] * 4 + [5] * 4 + [0]
DIST_BASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769,
             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577]
DIST_EXTRA = [0, 0, 0, 0] + [i // 2 for i in range(2, 28)]
ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15]


def canonical(lengths):
    """Code (as an int, first bit highest) of each symbol with a length."""
    codes, code = {}, 0
    for length in range(1, 16):
        for symbol, l in enumerate(lengths):
            if l == length:
                codes[symbol] = (code, length)
                code += 1
        code <<= 1
    return codes


class Reader:
    def __init__(self, bits):
        self.bits, self.at = bits, 0

    def take(self, count):
        value = 0
        for i in range(count):
            value |= self.bits[self.at + i] << i
        self.at += count
        return value

    def symbol(self, codes):
        lookup = {v: s for s, v in codes.items()}
        code = 0
        for length in range(1, 16):
            code = code << 1 | self.bits[self.at]
            self.at += 1
            if (code, length) in lookup:
                return lookup[(code, length)]
        raise ValueError("no such code")


def put(bits, value, count):
    bits.extend((value >> i) & 1 for i in range(count))


def put_code(bits, code):
    value, length = code
    bits.extend((value >> (length - 1 - i)) & 1 for i in range(length))


FIXED_LIT = [8] * 144 + [9] * 112 + [7] * 24 + [8] * 8
FIXED_DIST = [5] * 32


def parse(bits):
    """Blocks of a deflate stream, each with its bit ranges and symbols."""
    r, out, blocks = Reader(bits), 0, []
    while True:
        block = {"start": r.at}
        final, kind = r.take(1), r.take(2)
        block.update(final=final, kind=kind, symbols=[])
        if kind == 0:
            raise ValueError("stored blocks are not handled")
        if kind == 1:
            lit, dist = FIXED_LIT, FIXED_DIST
        else:
            nlen, ndist, ncode = r.take(5) + 257, r.take(5) + 1, r.take(4) + 4
            cl = [0] * 19
            for i in range(ncode):
                cl[ORDER[i]] = r.take(3)
            cl_codes, lengths = canonical(cl), []
            while len(lengths) < nlen + ndist:
                s = r.symbol(cl_codes)
                if s < 16:
                    lengths.append(s)
                elif s == 16:
                    lengths += [lengths[-1]] * (3 + r.take(2))
                elif s == 17:
                    lengths += [0] * (3 + r.take(3))
                else:
                    lengths += [0] * (11 + r.take(7))
            lit, dist = lengths[:nlen], lengths[nlen:]
        block.update(lit=lit, dist=dist, data=r.at)
        lit_codes, dist_codes = canonical(lit), canonical(dist)
        while True:
            sym_at, s = r.at, r.symbol(lit_codes)
            if s < 256:
                block["symbols"].append(("lit", s, out))
                out += 1
            elif s == 256:
                break
            else:
                length = LEN_BASE[s - 257] + r.take(LEN_EXTRA[s - 257])
                dist_at = r.at
                d = r.symbol(dist_codes)
                distance = DIST_BASE[d] + r.take(DIST_EXTRA[d])
                block["symbols"].append(("copy", s, length, d, distance, out, sym_at, dist_at, r.at))
                out += length
        block["end"] = r.at
        blocks.append(block)
        if final:
            return blocks, r.at


def gzip_parts(data):
    flags = data[3]
    at = 10
    if flags & 4:
        at += 2 + data[at] + 256 * data[at + 1]
    for flag in (8, 16):
        if flags & flag:
            at = data.index(b"\0", at) + 1
    if flags & 2:
        at += 2
    return data[:at], data[at:]


def to_bytes(bits):
    bits = bits + [0] * (-len(bits) % 8)
    return bytes(sum(bits[i + j] << j for j in range(8)) for i in range(0, len(bits), 8))


def dynamic_header(final, lit, dist):
    """A header for these code lengths: every length written as itself, with
    a complete code-length code of 16 four-bit codes."""
    bits = []
    put(bits, final, 1)
    put(bits, 2, 2)
    put(bits, len(lit) - 257, 5)
    put(bits, len(dist) - 1, 5)
    put(bits, 15, 4)
    cl = [4] * 16 + [0] * 3
    for symbol in ORDER:
        put(bits, cl[symbol], 3)
    cl_codes = canonical(cl)
    for length in lit + dist:
        put_code(bits, cl_codes[length])
    return bits


def fixed_block(block, replace_at, new_distance_code):
    """The block written again with the fixed codes."""
    lit_codes, dist_codes, bits = canonical(FIXED_LIT), canonical(FIXED_DIST), []
    put(bits, block["final"], 1)
    put(bits, 1, 2)
    for symbol in block["symbols"]:
        if symbol[0] == "lit":
            put_code(bits, lit_codes[symbol[1]])
            continue
        _, s, length, d, distance, out = symbol[:6]
        put_code(bits, lit_codes[s])
        put(bits, length - LEN_BASE[s - 257], LEN_EXTRA[s - 257])
        if out == replace_at:
            put_code(bits, dist_codes[new_distance_code])
        else:
            put_code(bits, dist_codes[d])
            put(bits, distance - DIST_BASE[d], DIST_EXTRA[d])
    put_code(bits, lit_codes[256])
    return bits


def main():
    source, folder = sys.argv[1], sys.argv[2]
    data = open(source, "rb").read()
    header, rest = gzip_parts(data)
    bits = [(byte >> i) & 1 for byte in rest for i in range(8)]
    blocks, end = parse(bits)
    trailer = rest[(end + 7) // 8:]
    tail = bits[end:(end + 7) // 8 * 8]  # padding bits before the trailer

    def write(name, new_bits):
        body = to_bytes(new_bits)
        with open(f"{folder}/{name}", "wb") as f:
            f.write(header + body + trailer)

    # A Huffman code with an unused code word in the second block.
    second = blocks[1]
    lit = list(second["lit"])
    last = max(range(len(lit)), key=lambda s: (lit[s], s))
    assert lit[last] < 15
    lit[last] += 1
    write("incomplete_code.pdb.gz",
          bits[:second["start"]] + dynamic_header(second["final"], lit, second["dist"]) +
          bits[second["data"]:end] + tail)
    first_symbol = second["symbols"][0]
    print(f"incomplete_code: second block at byte {first_symbol[2 if first_symbol[0] == 'lit' else 5]}")

    def long_copy(after):
        for index, block in enumerate(blocks):
            for symbol in block["symbols"]:
                if symbol[0] == "copy" and symbol[5] >= after and symbol[2] >= 100:
                    return index, symbol
        raise ValueError("no such copy")

    # A copy reaching before the first byte.
    index, copy = long_copy(1500)
    out, dist_at, dist_end = copy[5], copy[7], copy[8]
    dist_codes = canonical(blocks[index]["dist"])
    far = max(dist_codes)
    assert DIST_BASE[far] > out
    new = []
    put_code(new, dist_codes[far])
    put(new, 0, DIST_EXTRA[far])
    write("distance_too_far_back.pdb.gz", bits[:dist_at] + new + bits[dist_end:end] + tail)
    print(f"distance_too_far_back: copy at byte {out}")

    # An invalid distance code in a block with the fixed codes.
    index, copy = long_copy(20000)
    block = blocks[index]
    write("invalid_distance_code.pdb.gz",
          bits[:block["start"]] + fixed_block(block, copy[5], 30) + bits[block["end"]:end] + tail)
    print(f"invalid_distance_code: copy at byte {copy[5]}")


if __name__ == "__main__":
    main()
