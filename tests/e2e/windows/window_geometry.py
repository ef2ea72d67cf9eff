"""Sizes and places as the Windows programs compute them and win_probe reports them."""


def mul_div(a, b, c):
    """MulDiv for positive numbers: rounded to the nearest."""
    return (a * b + c // 2) // c


def numbers(text):
    """The integers of a report value such as "8,8,120,24"."""
    return [int(n) for n in text.split(",")]
