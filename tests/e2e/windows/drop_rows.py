"""A row of the drop table (harness.drop_table) on conv.exe, shared by test_windows_drops and
test_windows_code_page_932: the label shows the last name handled; closing ends it with exit code 0."""

from harness.drop_table import run_drop_row
from harness.waiting import eventually


def run_windows_drop_row(conv, case_dir, present, dropped, built, box, **options):
    program = conv.start(case_dir, **options)
    run_drop_row(program, case_dir, present, dropped, built, box,
                 shows=lambda name: eventually(lambda: program.assert_label(name), 10, f"the label to show {name}"))
    assert program.close() == 0, "closing ends it with exit code 0"
