// SolvaneRunGuarded for x86-64 MinGW: a function with a scope table handled by the system's
// __C_specific_handler, as a compiler lays out __try/__except. The call to the body is the guarded
// range; SolvaneGuardFilter decides, and the handler target returns FALSE.
//
// Frame after the prologue (rsp): 0..31 the body's home area, 32 pCode (read by the filter), 40 spare.

  .text
  .globl SolvaneRunGuarded
  .def SolvaneRunGuarded; .scl 2; .type 32; .endef
  .seh_proc SolvaneRunGuarded
SolvaneRunGuarded:
  subq $56, %rsp
  .seh_stackalloc 56
  .seh_endprologue
  movq %r8, 32(%rsp)
  movq %rcx, %rax
  movq %rdx, %rcx
.Lguarded_begin:
  call *%rax
  nop
.Lguarded_end:
  movl $1, %eax
  addq $56, %rsp
  ret
.Lstopped:
  xorl %eax, %eax
  addq $56, %rsp
  ret
  .seh_handler __C_specific_handler, @except
  .seh_handlerdata
  .long 1
  .rva .Lguarded_begin, .Lguarded_end, SolvaneGuardFilter, .Lstopped
  .text
  .seh_endproc
