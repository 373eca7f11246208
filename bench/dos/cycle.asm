; The work apply does while it waits on its form, for DOSBox to do beside it: mode 13h
; filled with red noise, palette entries 1..127 rotated at every timer tick by an
; interrupt 1Ch handler, and the BIOS waiting for a key. Any key ends it.
;
;   nasm -f bin -o cycle.com cycle.asm

        org 100h

start:
        mov ax, 0013h
        int 10h

        ; Noise: every pixel an entry from 1 to 127, from a 16-bit linear congruence.
        mov ax, 0A000h
        mov es, ax
        xor di, di
        mov cx, 64000
        mov bx, 1
.fill:  mov ax, bx
        mov dx, 25173
        mul dx
        add ax, 13849
        mov bx, ax
        mov al, ah
        and al, 127
        jnz .store
        inc al
.store: stosb
        loop .fill

        call set_ramp

        ; Interrupt 1Ch: our handler, which runs the one it replaces.
        mov ax, 351Ch
        int 21h
        mov [old_tick], bx
        mov [old_tick + 2], es
        mov dx, tick
        mov ax, 251Ch
        int 21h

        xor ah, ah              ; wait for a key
        int 16h

        push ds
        lds dx, [old_tick]
        mov ax, 251Ch
        int 21h
        pop ds
        mov ax, 0003h
        int 10h
        mov ax, 4C00h
        int 21h

tick:
        push ax
        push ds
        push cs
        pop ds
        inc byte [phase]
        cmp byte [phase], 127
        jb .ok
        mov byte [phase], 0
.ok:    call set_ramp
        pushf
        call far [old_tick]
        pop ds
        pop ax
        iret

; Entries 1..127 get red ((i + phase) mod 127) / 2, green and blue 0.
set_ramp:
        push ax
        push cx
        push dx
        mov dx, 3C8h
        mov al, 1
        out dx, al
        inc dx
        xor cx, cx
.entry: mov al, cl
        add al, [phase]
        cmp al, 127
        jb .in
        sub al, 127
.in:    shr al, 1
        out dx, al
        xor al, al
        out dx, al
        out dx, al
        inc cx
        cmp cx, 127
        jb .entry
        pop dx
        pop cx
        pop ax
        ret

phase:    db 0
old_tick: dd 0
